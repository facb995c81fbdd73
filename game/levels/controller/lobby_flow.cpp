/*
 * Steers the player from a finished level to the next one. SetLobbyState takes the stored
 * progress, has the controller set that level up, then either starts it or opens the map, whose
 * play callback lands in OnMenuPlay. A victory leads through the result buttons to a fixed reward,
 * a coin flight and a menu routine that calls SetLobbyState again; a defeat replays or takes the
 * same menu route. Level and reward state lives in the controller, while this class keeps the
 * last-game flags, the menu routine handle and two event tokens, where 0 means not subscribed.
 */
#include "game/levels/controller/lobby_flow.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/storage/player_prefs.h"
#include "game/app/modules/module_instance.h"
#include "game/app/modules/modules_controller.h"
#include "game/app/profile/user.h"
#include "game/app/startup/loading_controller.h"
#include "game/levels/config/config.h"
#include "game/levels/controller/bomb_game_manager.h"
#include "game/levels/controller/i_game_hud.h"
#include "game/levels/controller/i_level_map.h"
#include "game/levels/controller/i_level_result.h"
#include "game/services/ads/ad_manager.h"
#include "game/services/ads/ombrix_ads_config.h"
#include "game/services/ads/ombrix_ads_manager.h"
#include "game/services/ads/ombrix_ads_manager_proxy.h"
#include "game/services/analytics/ombrix_ads_analytics.h"

namespace game {

namespace {

constexpr const char* kWorkshopModule = "Workshop";
constexpr const char* kCoreModule = "Core";
constexpr const char* kFirstLaunchKey = "FirstLaunch";
constexpr const char* kMultiplierPlacement = "reward_multiplier";
constexpr const char* kAppLaunchPlacement = "app_launch";
// Seconds between the end of the coin flight and the lobby rebuild; SettleReward uses the same
// wait when there is no screen to fly the coins from.
constexpr float kMenuDelayAfterFlight = 1.0F;
/// Without a result screen the next level (or the replay) follows after this pause, long
/// enough to see the bomb defused or exploding.
constexpr double kPauseWithoutResultScreen = 2.0;

// Can return null, since a world may have no container, so a caller has to check the result before
// use.
ModulesController* Modules(engine::World& world) {
  engine::Container* container = world.container();
  return container ? container->TryResolve<ModulesController>() : nullptr;
}

// Shows or hides a meta module by name. A module whose scene has not registered it yet is
// skipped: that is no error here (the registry would log one and the caller would stop).
void SetModuleShown(engine::World& world, const char* name, bool shown) {
  ModulesController* modules = Modules(world);
  if (!modules || !modules->GetModule(name)) return;
  if (shown) {
    modules->ShowModule(name);
  } else {
    modules->HideModule(name);
  }
}

}  // namespace

LobbyFlow::LobbyFlow(BombGameManager& controller) : m_controller(controller) {}

// ---- gates -------------------------------------------------------------------------------------------

bool LobbyFlow::IsCanShowInterstitial() const {
  const BombGameManager& c = m_controller;
  // This flag overrides both the prompt and the level, so it is tested first: with it set, even
  // level 0 passes.
  if (c.m_adsConfig && c.m_adsConfig->showInterBeforeRateUs) return true;
  // The rate-us prompt is available until it has been dealt with ("is_rate_us_available"
  // holds 0 while it is); interstitials wait for it and for its level.
  const bool rateUsAvailable = !c.m_prefs || c.m_prefs->GetInt(BombGameManager::kRateUsAvailableKey, 0) == 0;
  // Without prefs the prompt counts as still available and the gate stays shut. With a stored 1
  // and RateUsShowAfter at 2, level 1 fails and level 2 passes.
  return !rateUsAvailable && c.m_currentLevel >= c.RateUsShowAfter;
}

// Levels are counted from 0 while the configured start level is compared with the level plus one:
// with the fallback of 10, the offer opens at m_currentLevel 9. A missing user counts as having no
// bonus time running.
bool LobbyFlow::IsCanShowBonusTimeRv() const {
  const BombGameManager& c = m_controller;
  const int firstLevel = c.m_Config ? c.m_Config->m_minStartLevelForBonusTimeRv : 10;
  const bool active = c.m_user && c.m_user->GetUserModel().GetIsBonusTimeActive();
  return c.m_currentLevel + 1 >= firstLevel && !active;
}

// Uses the same threshold as the early test in SetLobbyState, so the two have to move together.
bool LobbyFlow::IsCanGoToWorkShop() const {
  return m_controller.m_currentLevel >= m_controller.m_tutorialWorkshopUpgradeShowAfter;
}

// ---- lobby -------------------------------------------------------------------------------------------

void LobbyFlow::SetLobbyState(bool toWorkshop, bool firstCall) {
  BombGameManager& c = m_controller;
  engine::log::Info("Set lobby state");
  if (IGameHud* screen = c.hud()) screen->DisableScreen(false);
  if (ILevelResult* result = c.levelResult()) result->Hide();
  c.SetCoinsPanelVisible(false);
  c.LoadData();
  // Has to follow LoadData, because the early test, the setup and the start below all work from
  // this progress value.
  c.m_currentLevel = c.m_playerOverallProgress;

  if (c.IsPastConfiguredLevels(c.m_playerOverallProgress)) c.m_isGameComplete = true;
  const bool early = c.m_currentLevel < c.m_tutorialWorkshopUpgradeShowAfter;
  // An early level overrides the caller's wish. With the threshold at 3, progress 2 starts at once
  // even when toWorkshop is true, while progress 3 respects the flag.
  toWorkshop = toWorkshop && !early;

  // The level is set up before the paths split, so when the map opens the bomb is already waiting
  // behind it and OnMenuPlay merely has to start it.
  c.SetupGame(c.m_playerOverallProgress, toWorkshop);

  if (early) {
    HideWorkshop();
    c.StartGame(c.m_playerOverallProgress, true);
    // Written once, on the first early start; the HasKey test leaves an existing value alone.
    if (c.m_prefs && !c.m_prefs->HasKey(kFirstLaunchKey)) c.m_prefs->SetInt(kFirstLaunchKey, 1);
    return;
  }
  if (!toWorkshop) {
    c.SetCoinsPanelVisible(true);
    HideWorkshop();
    // The last argument is true for levels below m_levelsCountToAnimateGameScreen; the early path
    // and OnMenuPlay pass true regardless of level.
    c.StartGame(c.m_playerOverallProgress, c.m_currentLevel < c.m_levelsCountToAnimateGameScreen);
    return;
  }
  OnClickShop();
  if (!firstCall) return;
  const OmbrixAdsAnalytics* analytics = OmbrixAdsAnalytics::Instance();
  // Without analytics the session counts as the first, so a configured threshold of 1 still lets
  // the ad through and a threshold of 2 holds it back.
  const int session = analytics ? analytics->SessionId() : 1;
  if (c.IsCanShowInterstitial() && c.m_adsConfig && c.m_adsConfig->showInterOnAppStart &&
      session >= c.m_adsConfig->showInterOnStartAfterSession) {
    ShowAppLaunchInterstitial();
  }
}

void LobbyFlow::ShowAppLaunchInterstitial() {
  OmbrixAdsManager* ads = OmbrixAdsManager::Instance;
  if (ads && ads->ShowInterstitialStartSession({}, {}, kAppLaunchPlacement)) return;
  // Not ready yet: the next ready notification tries once more, unless the player has left
  // the map by then.
  AdManager* network = AdManager::Instance;
  // A non-zero token means a wait is already registered; adding another would overwrite the token
  // and leave the older subscription impossible to remove.
  if (!network || m_interReadyToken != 0) return;
  m_interReadyToken = network->OnInterstitialAdReadyEvent.Add([this] {
    // Unsubscribing before the show makes this a single retry: if the second attempt fails as
    // well, later ready notifications do nothing.
    CancelAppLaunchWait();
    if (OmbrixAdsManager* manager = OmbrixAdsManager::Instance) {
      manager->ShowInterstitialStartSession({}, {}, kAppLaunchPlacement);
    }
  });
}

void LobbyFlow::CancelAppLaunchWait() {
  if (m_interReadyToken == 0) return;
  if (AdManager* ads = AdManager::Instance) ads->OnInterstitialAdReadyEvent.Remove(m_interReadyToken);
  m_interReadyToken = 0;
}

void LobbyFlow::OnClickShop() {
  SetModuleShown(m_controller.world(), kCoreModule, false);
  ILevelMap* levels = m_controller.map();
  if (levels) {
    // The flags are handed over here and cleared just below, so one result is reported to one
    // opening of the map. Clearing them earlier would tell the map that nothing was won or lost.
    levels->ShowMap(m_isWinInLastGame, m_isLoseInLastGame, [this] { OnMenuPlay(); });
  } else {
    engine::log::Warning("BombGameManager: the scene has no map; the level starts at once");
  }
  m_isWinInLastGame = false;
  m_isLoseInLastGame = false;
  m_controller.SetCoinsPanelVisible(false);
  if (AdManager* ads = AdManager::Instance) ads->HideBanner();
  // The fallback start comes last, so the panel and banner hiding above cannot undo what starting
  // the level shows.
  if (!levels) OnMenuPlay();
}

void LobbyFlow::OnMenuPlay() {
  // Leaving the map calls off a start-of-session interstitial still waiting to be ready.
  CancelAppLaunchWait();
  if (ILevelMap* levels = m_controller.map(); levels && levels->IsMapShown()) levels->HideMap();
  // The map stands in front of a hidden game scene; playing brings it back.
  SetModuleShown(m_controller.world(), kCoreModule, true);
  HideWorkshop();
  // Starts the level SetLobbyState has set up; no setup happens here, so a lobby pass must have
  // come first.
  m_controller.StartGame(m_controller.m_playerOverallProgress, true);
}

void LobbyFlow::HideWorkshop() {
  // The workshop's scene may not have registered its module yet.
  SetModuleShown(m_controller.world(), kWorkshopModule, false);
}

// ---- banner ------------------------------------------------------------------------------------------

void LobbyFlow::ShowBanner() {
  if (OmbrixAdsManager* ads = OmbrixAdsManager::Instance) ads->ShowBanner();
}

void LobbyFlow::SubscribeBannerToLoading() {
  LoadingController* loading = LoadingController::Instance;
  if (!loading) return;
  m_loadCompleteToken = loading->OnLoadCompleteEvent.Add([this] {
    // Dropping the subscription first makes this a one-time reaction to the loading screen; later
    // loads do not touch the banner through it.
    UnsubscribeFromLoading();
    if (m_controller.m_IsGameSate) {
      ShowBanner();
    } else if (AdManager* ads = AdManager::Instance) {
      ads->HideBanner();
    }
  });
}

void LobbyFlow::UnsubscribeFromLoading() {
  if (m_loadCompleteToken == 0) return;
  if (LoadingController* loading = LoadingController::Instance)
    loading->OnLoadCompleteEvent.Remove(m_loadCompleteToken);
  m_loadCompleteToken = 0;
}

// Must run while the controller is still usable: the handlers capture this object, and the result
// screen is reached through the controller.
void LobbyFlow::Unsubscribe() {
  UnbindResultButtons();
  CancelAppLaunchWait();
  UnsubscribeFromLoading();
}

// ---- back to the menu ----------------------------------------------------------------------------

void LobbyFlow::GoToMenu(bool toWorkshop) {
  if (OmbrixAdsAnalytics* analytics = OmbrixAdsAnalytics::Instance()) analytics->SetSubLevelNumber(0);
  ILevelResult* result = m_controller.levelResult();
  if (result) result->HideButtons();
  RewardSettlement& reward = m_controller.m_reward;
  // Marking the reward settled comes before the flight or the credit, so a multiplier video that
  // ends later finds it settled and can neither change the amount nor bind the buttons again.
  reward.MarkSettled();
  if (reward.resultProfitSoftMoney() > 0 && result) {
    FlyResultProfit(*result, toWorkshop);
    return;
  }
  // Reached when there is nothing to fly, as after a defeat, or no screen to fly from. The lobby
  // then follows without the extra delay.
  reward.Credit();
  StartMenuRoutine(0.0F, toWorkshop);
}

void LobbyFlow::FlyResultProfit(ILevelResult& result, bool toWorkshop) {
  // The flight may end while the game scene is unloaded (the game closed mid-flight), after
  // this flow and its controller are gone: the coins then stay pending and are credited at
  // the next start.
  const std::weak_ptr<char> life = m_controller.Life().Watch();
  result.AnimateApplyProfit(
      [this, life] {
        // The life token is tested before any member is used, since this may be dangling by the
        // time the flight calls back.
        if (!life.expired()) m_controller.m_reward.Credit();
      },
      [this, life, toWorkshop] {
        if (!life.expired()) StartMenuRoutine(kMenuDelayAfterFlight, toWorkshop);
      });
}

void LobbyFlow::StartMenuRoutine(float delay, bool toWorkshop) {
  // Stopping the previous routine keeps two pending returns from rebuilding the lobby twice.
  m_controller.StopRoutine(m_menuRoutine);
  m_menuRoutine = m_controller.StartRoutine(MenuRoutine(delay, toWorkshop));
}

engine::Routine LobbyFlow::MenuRoutine(float delay, bool toWorkshop) {
  if (delay > 0.0F) co_await engine::WaitSeconds{delay};
  BombGameManager& c = m_controller;
  if (ILevelResult* result = c.levelResult()) result->Hide();
  if (ILevelMap* levels = c.map(); levels && levels->IsMapShown()) levels->HideMap();
  c.DestroyBomb();
  if (IGameHud* screen = c.hud()) screen->SetGameOverOverlayVisible(false);
  c.m_tool = Tool::Hand;
  c.m_skipFrame = false;
  // Comes after the old bomb, overlay and tool are reset, because this call sets up and may start
  // the next level. Passing false for firstCall keeps the app-start interstitial out of lobbies
  // between levels.
  SetLobbyState(toWorkshop, false);
}

// ---- result screen ---------------------------------------------------------------------------------

void LobbyFlow::ShowVictoryResult(int completedLevel, bool isSuperMultiplier, const std::vector<int>& bombGifts) {
  ILevelResult* result = m_controller.levelResult();
  if (!result) {
    // No result screen in this scene: the coins go straight to the balance and the next
    // level follows.
    m_controller.m_reward.Credit();
    // Passing false skips the map, so the next level starts directly after the pause.
    m_controller.Invoke([this] { StartMenuRoutine(0.0F, false); }, kPauseWithoutResultScreen);
    return;
  }
  const RewardSettlement& reward = m_controller.m_reward;
  // The fortune wheel is not part of the game yet: no level has one.
  result->Setup(completedLevel, true, reward.profitSoftMoney(), reward.profitMultiplier(), isSuperMultiplier, false,
                bombGifts);
  BindVictoryButtons();
}

// Also called again after a video that brought no reward. The handlers are registered with this
// object as owner, which is what lets UnbindResultButtons remove them.
void LobbyFlow::BindVictoryButtons() {
  ILevelResult* result = m_controller.levelResult();
  if (!result) return;
  result->ToMenuButtonClicked().AddUnique(this, [this] {
    UnbindResultButtons();
    GoToMenu(true);
  });
  result->MultiplierAdClicked().AddUnique(this, [this] { OnMultiplierClicked(); });
  result->MultiplierAdNoThanksClicked().AddUnique(this, [this] { OnNoThanksClicked(); });
}

// Covers the buttons of both victory and defeat, so one call serves either screen. Handlers call
// it first, so a second tap finds nothing bound.
void LobbyFlow::UnbindResultButtons() {
  ILevelResult* result = m_controller.levelResult();
  if (!result) return;
  result->ToMenuButtonClicked().RemoveOwner(this);
  result->MultiplierAdClicked().RemoveOwner(this);
  result->MultiplierAdNoThanksClicked().RemoveOwner(this);
  result->ToReplayButtonClicked().RemoveOwner(this);
}

void LobbyFlow::OnMultiplierClicked() {
  UnbindResultButtons();
  m_controller.m_reward.ResetTryIndex();
  // The video may end after the game scene, and this flow with it, is gone.
  const std::weak_ptr<char> life = m_controller.Life().Watch();
  // Gives the buttons back so the player can choose again, unless the level is gone or the reward
  // has been settled meanwhile.
  const auto rebind = [this, life] {
    if (!life.expired() && !m_controller.m_reward.settled()) BindVictoryButtons();
  };
  OmbrixAdsManagerProxy::TryShowRewardedVideo(
      rebind, {},
      [this, life] {
        if (life.expired()) {
          engine::log::Info("BombGameManager: the multiplier video ended after the level was closed; ignored");
          return;
        }
        const RewardSettlement& reward = m_controller.m_reward;
        if (reward.settled()) {
          engine::log::Info("BombGameManager: the multiplier video ended after the reward was settled; ignored");
          return;
        }
        // The multiplied amount is read when the video pays out, not when the button is pressed.
        SettleReward(reward.MultipliedProfit());
      },
      [rebind](const AdsError& /*error*/) { rebind(); }, kMultiplierPlacement);
}

void LobbyFlow::OnNoThanksClicked() {
  UnbindResultButtons();
  SettleReward(m_controller.m_reward.profitSoftMoney());
}

void LobbyFlow::SettleReward(int64_t amount) {
  // A refused settlement ends here, so a second choice starts neither another flight nor another
  // menu routine.
  if (!m_controller.m_reward.Settle(amount)) return;
  ILevelResult* result = m_controller.levelResult();
  if (!result) {
    m_controller.m_reward.Credit();
    StartMenuRoutine(kMenuDelayAfterFlight, true);
    return;
  }
  result->HideButtons();
  FlyResultProfit(*result, true);
}

void LobbyFlow::ShowDefeatResult() {
  ILevelResult* result = m_controller.levelResult();
  if (!result) {
    // With no screen to offer a choice, a defeat replays the level by itself after the pause.
    m_controller.Invoke([this] { m_controller.ReplayLevel(); }, kPauseWithoutResultScreen);
    return;
  }
  result->Setup(m_controller.m_currentLevel, false, 0.0, 0, false, false, {});
  result->ToReplayButtonClicked().AddUnique(this, [this] {
    UnbindResultButtons();
    // Replay bypasses the lobby, so the screen has to be hidden here; on the menu path MenuRoutine
    // hides it.
    if (ILevelResult* shown = m_controller.levelResult()) shown->Hide();
    m_controller.ReplayLevel();
  });
  result->ToMenuButtonClicked().AddUnique(this, [this] {
    UnbindResultButtons();
    GoToMenu(true);
  });
}

}  // namespace game
