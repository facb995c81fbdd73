#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/routine.h"

namespace game {

class BombGameManager;
class ILevelResult;

/// What happens between two levels: rebuilding the next level after every result, starting
/// it at once on early levels or opening the map first (the workshop stays hidden), the
/// start-of-session interstitial, the banner, and the result screen's buttons (replay, menu,
/// the multiplier video, no thanks) with the coin flight that leads back to the lobby. The
/// amounts and their storage are the reward settlement's; the gates for interstitials and
/// the bonus-time offer are here.
class LobbyFlow {
 public:
  explicit LobbyFlow(BombGameManager& controller);

  /// Rebuilds the next level and either starts it or opens the map first.
  void SetLobbyState(bool toWorkshop, bool firstCall);
  /// Opens the map between levels.
  void OnClickShop();
  /// The menu's (and the map's) play action: starts the stored level.
  void OnMenuPlay();
  /// Leaves the result screen: flies and credits a pending reward first, then rebuilds the
  /// lobby.
  void GoToMenu(bool toWorkshop);

  /// Opens the result screen on a victory with the reward just computed, binding its buttons.
  void ShowVictoryResult(int completedLevel, bool isSuperMultiplier, const std::vector<int>& bombGifts);
  /// Opens the result screen on a defeat, binding replay and menu.
  void ShowDefeatResult();

  void ShowBanner();
  /// Shows the banner once the loading screen is gone, if a level has been started by then.
  void SubscribeBannerToLoading();
  /// Drops every subscription (the controller is going).
  void Unsubscribe();

  [[nodiscard]] bool IsCanShowInterstitial() const;
  [[nodiscard]] bool IsCanShowBonusTimeRv() const;
  [[nodiscard]] bool IsCanGoToWorkShop() const;

  /// What the map is told about the last level.
  void NoteWin() { m_isWinInLastGame = true; }
  void NoteLoss() { m_isLoseInLastGame = true; }
  [[nodiscard]] bool isWinInLastGame() const { return m_isWinInLastGame; }
  [[nodiscard]] bool isLoseInLastGame() const { return m_isLoseInLastGame; }

 private:
  void BindVictoryButtons();
  void UnbindResultButtons();
  void OnMultiplierClicked();
  void OnNoThanksClicked();
  /// The first choice on the victory panel fixes the amount; later ones are ignored.
  void SettleReward(int64_t amount);
  /// Flies the pending coins; the first coin credits them, the last returns to the lobby.
  void FlyResultProfit(ILevelResult& result, bool toWorkshop);
  void StartMenuRoutine(float delay, bool toWorkshop);
  engine::Routine MenuRoutine(float delay, bool toWorkshop);
  void HideWorkshop();
  void ShowAppLaunchInterstitial();
  void CancelAppLaunchWait();
  void UnsubscribeFromLoading();

  BombGameManager& m_controller;
  bool m_isWinInLastGame = false;
  bool m_isLoseInLastGame = false;
  engine::RoutineHandle m_menuRoutine;
  engine::EventToken m_interReadyToken = 0;
  engine::EventToken m_loadCompleteToken = 0;
};

}  // namespace game
