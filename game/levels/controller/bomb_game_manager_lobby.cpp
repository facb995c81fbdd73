// The lobby around the levels and the result screen's buttons: what happens between two
// levels. The level controller rebuilds the next level after every result, starts it at once
// on early levels or opens the map first, and settles the reward of a won level.
//
// The reward of a won level is stored as pending in the same write that stores the new
// progress, and the write that adds it to the coins also clears it; a pending reward found
// when the game scene starts is credited then. A run killed on the result screen (often
// during the multiplier video) therefore keeps both the level and its coins, and nothing is
// credited twice. The first choice on the victory panel (no thanks, the menu button, or a
// watched multiplier video) fixes the amount: a video reward that arrives after the player
// already declined is ignored.
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/storage/player_prefs.h"
#include "game/app/modules/module_instance.h"
#include "game/app/modules/modules_controller.h"
#include "game/app/profile/coins_currency.h"
#include "game/app/profile/save_user_command.h"
#include "game/app/profile/user.h"
#include "game/app/startup/loading_controller.h"
#include "game/app/ui/ui_manager.h"
#include "game/levels/config/config.h"
#include "game/levels/config/levels_config.h"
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
constexpr float kMenuDelayAfterFlight = 1.0F;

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

ILevelMap* BombGameManager::map() const {
  return ComponentOn<ILevelMap>(levelMap);
}

bool BombGameManager::IsCanShowBonusTimeRv() const {
  const int firstLevel = m_Config ? m_Config->m_minStartLevelForBonusTimeRv : 10;
  const bool active = m_user && m_user->GetUserModel().GetIsBonusTimeActive();
  return currentLevel + 1 >= firstLevel && !active;
}

bool BombGameManager::IsCanGoToWorkShop() const {
  return currentLevel >= m_tutorialWorkshopUpgradeShowAfter;
}

// ---- lobby -------------------------------------------------------------------------------------------

void BombGameManager::SetLobbyState(bool toWorkshop, bool firstCall) {
  engine::log::Info("Set lobby state");
  if (IGameHud* screen = hud()) screen->DisableScreen(false);
  if (ILevelResult* result = levelResult()) result->Hide();
  SetCoinsPanelVisible(false);
  LoadData();
  currentLevel = playerOverallProgress;

  if (IsPastConfiguredLevels(playerOverallProgress)) m_isGameComplete = true;
  const bool early = currentLevel < m_tutorialWorkshopUpgradeShowAfter;
  toWorkshop = toWorkshop && !early;

  SetupGame(playerOverallProgress, toWorkshop);

  if (early) {
    HideWorkshop();
    StartGame(playerOverallProgress, true);
    if (m_prefs && !m_prefs->HasKey(kFirstLaunchKey)) m_prefs->SetInt(kFirstLaunchKey, 1);
    return;
  }
  if (!toWorkshop) {
    SetCoinsPanelVisible(true);
    HideWorkshop();
    StartGame(playerOverallProgress, currentLevel < m_levelsCountToAnimateGameScreen);
    return;
  }
  OnClickShop();
  if (!firstCall) return;
  const OmbrixAdsAnalytics* analytics = OmbrixAdsAnalytics::Instance();
  const int session = analytics ? analytics->SessionId() : 1;
  if (IsCanShowInterstitial() && m_adsConfig && m_adsConfig->showInterOnAppStart &&
      session >= m_adsConfig->showInterOnStartAfterSession) {
    ShowAppLaunchInterstitial();
  }
}

void BombGameManager::ShowAppLaunchInterstitial() {
  OmbrixAdsManager* ads = OmbrixAdsManager::Instance;
  if (ads && ads->ShowInterstitialStartSession({}, {}, kAppLaunchPlacement)) return;
  // Not ready yet: the next ready notification tries once more, unless the player has left
  // the map by then.
  AdManager* network = AdManager::Instance;
  if (!network || m_interReadyToken != 0) return;
  m_interReadyToken = network->OnInterstitialAdReadyEvent.Add([this] {
    CancelAppLaunchWait();
    if (OmbrixAdsManager* manager = OmbrixAdsManager::Instance) {
      manager->ShowInterstitialStartSession({}, {}, kAppLaunchPlacement);
    }
  });
}

void BombGameManager::CancelAppLaunchWait() {
  if (m_interReadyToken == 0) return;
  if (AdManager* ads = AdManager::Instance) ads->OnInterstitialAdReadyEvent.Remove(m_interReadyToken);
  m_interReadyToken = 0;
}

void BombGameManager::OnClickShop() {
  SetModuleShown(world(), kCoreModule, false);
  ILevelMap* levels = map();
  if (levels) {
    levels->ShowMap(m_isWinInLastGame, m_isLoseInLastGame, [this] { OnMenuPlay(); });
  } else {
    engine::log::Warning("BombGameManager: the scene has no map; the level starts at once");
  }
  m_isWinInLastGame = false;
  m_isLoseInLastGame = false;
  SetCoinsPanelVisible(false);
  if (AdManager* ads = AdManager::Instance) ads->HideBanner();
  if (!levels) OnMenuPlay();
}

void BombGameManager::OnMenuPlay() {
  // Leaving the map calls off a start-of-session interstitial still waiting to be ready.
  CancelAppLaunchWait();
  if (ILevelMap* levels = map(); levels && levels->IsMapShown()) levels->HideMap();
  // The map stands in front of a hidden game scene; playing brings it back.
  SetModuleShown(world(), kCoreModule, true);
  HideWorkshop();
  StartGame(playerOverallProgress, true);
}

void BombGameManager::HideWorkshop() {
  // The workshop's scene may not have registered its module yet.
  SetModuleShown(world(), kWorkshopModule, false);
}

void BombGameManager::SubscribeBannerToLoading() {
  LoadingController* loading = LoadingController::Instance;
  if (!loading) return;
  m_loadCompleteToken = loading->OnLoadCompleteEvent.Add([this] {
    UnsubscribeFromLoading();
    if (IsGameSate) {
      ShowBanner();
    } else if (AdManager* ads = AdManager::Instance) {
      ads->HideBanner();
    }
  });
}

void BombGameManager::UnsubscribeFromLoading() {
  if (m_loadCompleteToken == 0) return;
  if (LoadingController* loading = LoadingController::Instance)
    loading->OnLoadCompleteEvent.Remove(m_loadCompleteToken);
  m_loadCompleteToken = 0;
}

// ---- back to the menu ------------------------------------------------------------------------------

void BombGameManager::GoToMenu(bool toWorkshop) {
  if (OmbrixAdsAnalytics* analytics = OmbrixAdsAnalytics::Instance()) analytics->SetSubLevelNumber(0);
  ILevelResult* result = levelResult();
  if (result) result->HideButtons();
  m_rewardSettled = true;
  if (m_ResultProfitSoftMoney > 0 && result) {
    FlyResultProfit(*result, toWorkshop);
    return;
  }
  CreditResultProfit();
  StartMenuRoutine(0.0F, toWorkshop);
}

void BombGameManager::FlyResultProfit(ILevelResult& result, bool toWorkshop) {
  result.AnimateApplyProfit([this] { CreditResultProfit(); },
                            [this, toWorkshop] { StartMenuRoutine(kMenuDelayAfterFlight, toWorkshop); });
}

void BombGameManager::StartMenuRoutine(float delay, bool toWorkshop) {
  StopRoutine(m_menuRoutine);
  m_menuRoutine = StartRoutine(MenuRoutine(delay, toWorkshop));
}

engine::Routine BombGameManager::MenuRoutine(float delay, bool toWorkshop) {
  if (delay > 0.0F) co_await engine::WaitSeconds{delay};
  if (ILevelResult* result = levelResult()) result->Hide();
  if (ILevelMap* levels = map(); levels && levels->IsMapShown()) levels->HideMap();
  DestroyBomb();
  if (IGameHud* screen = hud()) screen->SetGameOverOverlayVisible(false);
  m_tool = Tool::Hand;
  skipFrame = false;
  SetLobbyState(toWorkshop, false);
}

// ---- result screen ---------------------------------------------------------------------------------

void BombGameManager::WriteTogether(const std::function<void()>& writes) {
  if (m_prefs) {
    m_prefs->WriteTogether(writes);
  } else {
    writes();
  }
}

void BombGameManager::SaveProgressWithPendingReward() {
  WriteTogether([this] {
    SaveData();
    if (m_prefs) m_prefs->SetInt(kPendingRewardKey, m_ResultProfitSoftMoney);
  });
}

void BombGameManager::CreditStoredReward() {
  if (!m_prefs || m_ResultProfitSoftMoney > 0) return;
  const int stored = static_cast<int>(m_prefs->GetInt(kPendingRewardKey, 0));
  if (stored <= 0) {
    if (m_prefs->HasKey(kPendingRewardKey)) m_prefs->DeleteKey(kPendingRewardKey);
    return;
  }
  engine::log::Info("Crediting {} coins won before the game was stopped", stored);
  m_ResultProfitSoftMoney = stored;
  CreditResultProfit();
}

void BombGameManager::CreditResultProfit() {
  const int amount = m_ResultProfitSoftMoney;
  if (amount <= 0) return;
  m_ResultProfitSoftMoney = 0;
  WriteTogether([this, amount] {
    if (m_user) m_user->AddItem(std::make_shared<CoinsCurrency>(static_cast<double>(amount)));
    if (m_saveUser) m_saveUser->Execute();
    if (m_prefs) m_prefs->DeleteKey(kPendingRewardKey);
  });
}

void BombGameManager::ShowVictoryResult(int completedLevel, bool isSuperMultiplier, const std::vector<int>& bombGifts) {
  ILevelResult* result = levelResult();
  if (!result) {
    // No result screen in this scene: the coins go straight to the balance and the next
    // level follows after a pause long enough to see the bomb defused.
    CreditResultProfit();
    Invoke([this] { StartMenuRoutine(0.0F, false); }, 2.0);
    return;
  }
  // The fortune wheel is not part of the game yet: no level has one.
  result->Setup(completedLevel, true, m_ProfitSoftMoney, m_ProfitMultiplier, isSuperMultiplier, false, bombGifts);
  BindVictoryButtons();
}

void BombGameManager::BindVictoryButtons() {
  ILevelResult* result = levelResult();
  if (!result) return;
  result->ToMenuButtonClicked().AddUnique(this, [this] {
    UnbindResultButtons();
    GoToMenu(true);
  });
  result->MultiplierAdClicked().AddUnique(this, [this] { OnMultiplierClicked(); });
  result->MultiplierAdNoThanksClicked().AddUnique(this, [this] { OnNoThanksClicked(); });
}

void BombGameManager::UnbindResultButtons() {
  ILevelResult* result = levelResult();
  if (!result) return;
  result->ToMenuButtonClicked().RemoveOwner(this);
  result->MultiplierAdClicked().RemoveOwner(this);
  result->MultiplierAdNoThanksClicked().RemoveOwner(this);
  result->ToReplayButtonClicked().RemoveOwner(this);
}

void BombGameManager::OnMultiplierClicked() {
  UnbindResultButtons();
  m_ProfitMultiplierTryIndex = 0;
  const auto rebind = [this] {
    if (!m_rewardSettled) BindVictoryButtons();
  };
  OmbrixAdsManagerProxy::TryShowRewardedVideo(
      rebind, {},
      [this] {
        if (m_rewardSettled) {
          engine::log::Info("BombGameManager: the multiplier video ended after the reward was settled; ignored");
          return;
        }
        SettleReward(m_ProfitSoftMoney * m_ProfitMultiplier);
      },
      [rebind](const AdsError& /*error*/) { rebind(); }, kMultiplierPlacement);
}

void BombGameManager::OnNoThanksClicked() {
  UnbindResultButtons();
  SettleReward(m_ProfitSoftMoney);
}

void BombGameManager::SettleReward(int amount) {
  if (m_rewardSettled) return;
  m_rewardSettled = true;
  m_ResultProfitSoftMoney = amount;
  if (m_prefs) m_prefs->SetInt(kPendingRewardKey, amount);
  ILevelResult* result = levelResult();
  if (!result) {
    CreditResultProfit();
    StartMenuRoutine(kMenuDelayAfterFlight, true);
    return;
  }
  result->HideButtons();
  FlyResultProfit(*result, true);
}

void BombGameManager::ShowDefeatResult() {
  ILevelResult* result = levelResult();
  if (!result) {
    Invoke([this] { ReplayLevel(); }, 2.0);
    return;
  }
  result->Setup(currentLevel, false, 0.0, 0, false, false, {});
  result->ToReplayButtonClicked().AddUnique(this, [this] {
    UnbindResultButtons();
    if (ILevelResult* shown = levelResult()) shown->Hide();
    ReplayLevel();
  });
  result->ToMenuButtonClicked().AddUnique(this, [this] {
    UnbindResultButtons();
    GoToMenu(true);
  });
}

}  // namespace game
