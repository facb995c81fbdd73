#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/di/container.h"
#include "game/levels/controller/i_level_result.h"

namespace engine {
class Text;
}

namespace game {

class AdManager;
class ResultLoseUIManager;
class ResultVictoryUIManager;
class FlyItemsSpawner;
class GiftsManager;

/// The result screen the level controller opens at the end of a level: after a victory the
/// chain of optional reward windows and then the victory panel, after a defeat the lose
/// panel. It re-raises the panels' button events as its own, so the controller subscribes
/// in one place, and it runs the coins' flight to the coins counter.
///
/// The reward chain after a victory: the post-level gift window when it can show for the
/// level (and the gifts its bombs carried), then the victory panel. The rate-us prompt and
/// the chest room are not part of the chain yet.
///
/// The coins fly with the screen's FlyItemsSpawner from the profit counter to the coins
/// counter; a spawner without cameras uses the scene's main camera for both ends.
class ResultUIScreen : public engine::Component, public ILevelResult {
  DEFUSE_COMPONENT(ResultUIScreen)

 public:
  using Action = ILevelResult::Action;
  /// Replaces the spawner's flight (tests): flies coins from `anchor` to the coins counter,
  /// calling `onFirstItemFinished` when the first coin lands and `onLastItemFinished` after
  /// the last.
  using FlightPlayer = std::function<void(engine::Text* anchor, Action onFirstItemFinished, Action onLastItemFinished)>;

  engine::Ref<ResultVictoryUIManager> m_ResultVictoryUIManager;
  engine::Ref<ResultLoseUIManager> m_ResultLoseUIManager;
  engine::Ref<FlyItemsSpawner> m_FlyItemsSpawner;
  engine::Ref<GiftsManager> m_GiftsManager;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_ResultVictoryUIManager", &ResultUIScreen::m_ResultVictoryUIManager)("m_ResultLoseUIManager",
                                                                             &ResultUIScreen::m_ResultLoseUIManager)(
        "m_FlyItemsSpawner", &ResultUIScreen::m_FlyItemsSpawner)("m_GiftsManager", &ResultUIScreen::m_GiftsManager);
  }

  engine::Event<> OnToMenuButtonClickedEvent;
  engine::Event<> OnMultiplierAdClickedEvent;
  engine::Event<> OnMultiplierAdNoThanksClickedEvent;
  engine::Event<> OnToReplayButtonClickedEvent;
  FlightPlayer playFlight;

  ResultUIScreen();
  ~ResultUIScreen() override;

  /// On victory: the 0-based level just completed, its base coins, the multiplier offered
  /// (below 2: none), whether it is the super one, whether the level has a fortune wheel
  /// and the gift numbers of the level's bombs. On defeat: the current level and zeros.
  void Setup(int completedLevel, bool isVictory, double softMoneyProfit, int softMoneyMultiplier,
             bool isSuperMultiplier, bool canShowFortuneWheel, const std::vector<int>& bombsGifts) override;
  /// Flies the profit to the coins counter; the caller credits the coins in the first
  /// callback and leaves the screen in the last. Both may run again when the application
  /// resumes from a pause (callers must accept the repetition).
  void AnimateApplyProfit(Action onFirstItemFinished, Action onLastItemFinished) override;
  void HideButtons() override;
  void Hide() override;
  void SwitchButtonsToDefaultState() override;
  engine::Event<>& ToMenuButtonClicked() override { return OnToMenuButtonClickedEvent; }
  engine::Event<>& MultiplierAdClicked() override { return OnMultiplierAdClickedEvent; }
  engine::Event<>& MultiplierAdNoThanksClicked() override { return OnMultiplierAdNoThanksClickedEvent; }
  engine::Event<>& ToReplayButtonClicked() override { return OnToReplayButtonClickedEvent; }
  void ShowProfitSoftCounter(double softMoneyProfit);

  [[nodiscard]] bool isVictory() const { return m_IsVictory; }
  [[nodiscard]] double softMoneyProfit() const { return m_SoftMoneyProfit; }
  [[nodiscard]] int completedLevel() const { return m_completedLevel; }

  void Inject(engine::Container& container) override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  void RunRewardChain();
  void ShowVictoryPanel();
  void UnsubscribeMenus();

  bool m_IsVictory = false;
  double m_SoftMoneyProfit = 0.0;
  int m_completedLevel = 0;
  int m_softMoneyMultiplier = 1;
  bool m_isSuperMultiplier = false;
  bool m_canShowFortuneWheel = false;
  std::vector<int> m_bombsGifts;
  Action OnHideFirstItemFinished;
  Action OnHideLastItemFinished;
  engine::ServiceRef<AdManager> m_ads;
};

}  // namespace game
