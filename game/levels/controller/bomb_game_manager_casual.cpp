#include "game/levels/controller/bomb_game_manager_casual.h"

#include <cstdint>
#include <limits>

#include "engine/anim/animator.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/storage/player_prefs.h"
#include "game/app/profile/progress_counters.h"
#include "game/app/profile/stored_counter.h"
#include "game/app/profile/user.h"
#include "game/app/remote/firebase_manager.h"
#include "game/levels/config/config.h"
#include "game/levels/config/level_settings_config.h"
#include "game/levels/controller/i_game_hud.h"
#include "game/levels/controller/i_progress_bar.h"
#include "game/modules/base/module_class.h"
#include "game/services/analytics/ombrix_ads_analytics.h"
#include "game/services/analytics/ua_events_controller.h"

namespace game {

void BombGameManagerCasual::Inject(engine::Container& container) {
  BombGameManager::Inject(container);
  m_uaEvents = container.Lookup<UAEventsController>();
}

void BombGameManagerCasual::Awake() {
  BombGameManager::Awake();
  LoadData();
  if (auto* analytics = OmbrixAdsAnalytics::Instance()) analytics->SetLevelNumber(playerOverallProgress() + 1);
  if (FirebaseManager* remote = FirebaseManager::Instance()) {
    const std::string group = remote->GroupID();
    if (!group.empty()) SendEvent("ab_segment", {{"name", group}});
  }
}

void BombGameManagerCasual::Start() {
  BombGameManager::Start();
  // The game scene opens after the remote-configuration wait: a service that is not ready
  // by then ran on built-in values.
  if (FirebaseManager* remote = FirebaseManager::Instance(); remote && !remote->IsReady()) {
    SendEvent("firebase_init_failure", {{"reason", remote->DependencyStatus()}});
  }
  if (!startLevelOnStart) return;
  // A run that ended on the result screen left the level's coins pending: they are the
  // player's.
  reward().CreditStored();
  if (playerOverallProgress() > 0) allInstructionsTogether = true;
  SetLobbyState(true, true);
  lobby().SubscribeBannerToLoading();
}

void BombGameManagerCasual::SetupGame(int levelId, bool toWorkshop) {
  SetSettingType(m_LevelSettingsConfig ? m_LevelSettingsConfig->GetSettingType(levelId)
                                       : LevelSettingsConfig::SettingType::Default);
  SetCurrentLevel(levelId);
  SetCurrentLevelProgression(0);
  SetBombPackage(levelId);
  SetCurrentBombAmount(static_cast<int>(bombs().size()));
  if (IsPastConfiguredLevels(currentLevel())) MarkGameComplete();
  SetupNextBomb(0, toWorkshop, true);
  // Only a scene with a tutorial can release the module again; without one the first
  // level must stay playable.
  if (tutorial && levelId == 0 && CurrentLevelProgression() == 0 && StoredTutorialStep() == 0) {
    // The tutorial releases the first module itself; until then rays pass through it.
    // The module of the first card: the one the tutorial points at (a decoy stays as it is).
    // Only a wire waits for the tutorial, which cuts it; another kind stays playable.
    if (ModuleClass* first = FirstModuleToSolve(); first && first->moduleType == ModuleType::Wire) {
      first->object().Visit(true, [](const engine::Object& part) {
        const_cast<engine::Object&>(part).SetLayer(engine::layers::kIgnoreRaycast);  // NOLINT
        return true;
      });
    }
  }
}

void BombGameManagerCasual::SetBombPackage(int levelId) {
  // The second chance and the revive counter start afresh with every package.
  BombGameManager::SetBombPackage(levelId);
  if (m_prefs) {
    const int64_t started =
        StoredCounter::Read(*m_prefs, kLevelStartSessionCounterKey, 0, std::numeric_limits<int64_t>::max(), 0);
    m_prefs->SetInt(kLevelStartSessionCounterKey, StoredCounter::Next(started, std::numeric_limits<int64_t>::max()));
  }
  SetBombs(packageSource().LoadPackage(levelId));
  if (bombs().empty()) engine::log::Error("BombGameManagerCasual: level {} has no playable bomb", levelId);
}

void BombGameManagerCasual::StartGame(int levelId, bool isAnimate) {
  SendEvent("level_start", nlohmann::ordered_json::object());
  if (m_counters) m_counters->AddAttempt();
  const bool highlight = m_Config && m_Config->IsTimerHighlightLevel(levelId + 1);
  SetGameState(isAnimate, highlight);
  IGameHud* screen = hud();
  if (screen) {
    screen->SetInstructionStepsVisible(true);
    screen->SetMainGameWindowVisible(true);
    screen->SetClockVisible(true);
    screen->SetLevelMapVisible(true);
  }
  if (IProgressBar* bar = progressBar()) {
    bar->SetSlider(0.0F);
    bar->SetupRankBar(static_cast<int>(bombs().size()), levelId);
  }
  MarkFirstSublevel();
  StartNextBomb(CurrentLevelProgression(), true);
  MarkGameStarted();
  ShowBanner();
}

void BombGameManagerCasual::AnimateBombRemoval() {
  Invoke(
      [this] {
        if (IGameHud* screen = hud()) screen->SetDefusedPopupVisible(false);
      },
      HidePopUpDelay);
  if (engine::Object* bomb = currentBombObject()) {
    if (auto* animator = bomb->GetComponent<engine::Animator>()) animator->Play("animBomb_Defused");
  }
  BombGameManager::AnimateBombRemoval();
}

void BombGameManagerCasual::LevelUp() {
  StopHintTimer();
  OmbrixAdsAnalytics* analytics = OmbrixAdsAnalytics::Instance();
  const int attempts = m_counters ? m_counters->GetAttemptsCounter() : 0;
  const int revives = m_counters ? m_counters->GetReviveCounter() : 0;
  if (analytics) analytics->SetSubLevelNumber(analytics->SubLevelNumber() - 1);
  SendEvent("level_completed", {{"attempts_count", attempts}, {"revives_count", revives}});
  if (analytics) analytics->SetSubLevelNumber(0);
  // The profile (keys cleared) is saved with the progress below.
  if (m_user) m_user->GetUserModel().TakenKeys.clear();
  if (m_counters) {
    m_counters->SetAttemptsCounter(0);
    m_counters->SetReviveCounter(0);
  }
  engine::log::Info("AttemptsCounter {}", 0);

  IncreasePlayerOverallProgress();
  lobby().NoteWin();
  SetCurrentLevel(currentLevel() + 1);
  if (analytics) analytics->SetLevelNumber(currentLevel() + 1);
  if (UAEventsController* ua = m_uaEvents.get()) ua->LevelCompleted(currentLevel());

  feedback().PlayClip("reward");
  SetCurrentLevelProgression(0);
  IGameHud* screen = hud();
  if (IProgressBar* bar = progressBar()) bar->SetSlider(0.0F);
  ChangeState(GameState::RankUp);
  if (screen) screen->DisableScreen(false);

  // The reward of the level just won; the result flow credits it.
  const int wonLevel = currentLevel() - 1;
  const bool notFirstTry = reward().ComputeLevelReward(wonLevel);

  SetCoinsPanelVisible(true);
  if (IProgressBar* bar = progressBar()) bar->SetupRankBar(static_cast<int>(bombs().size()), currentLevel());
  reward().SaveProgressWithPendingReward(playerOverallProgress());
  lobby().ShowVictoryResult(wonLevel, notFirstTry, GetBombGifts());
}

DEFUSE_COMPONENT_TYPE(BombGameManagerCasual)

}  // namespace game
