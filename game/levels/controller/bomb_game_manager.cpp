#include "game/levels/controller/bomb_game_manager.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string_view>
#include <utility>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/content/content_library.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/di/container.h"
#include "engine/render/mesh_renderer.h"
#include "engine/storage/player_prefs.h"
#include "game/app/profile/progress_counters.h"
#include "game/app/profile/save_user_command.h"
#include "game/app/profile/user.h"
#include "game/app/startup/loading_controller.h"
#include "game/app/ui/notification_panel_view.h"
#include "game/app/ui/ui_manager.h"
#include "game/levels/bomb/bomb_info.h"
#include "game/levels/config/config.h"
#include "game/levels/config/level_multipliers.h"
#include "game/levels/config/level_settings_config.h"
#include "game/levels/config/level_soft_money_profit.h"
#include "game/levels/config/levels.h"
#include "game/levels/config/levels_config.h"
#include "game/levels/config/levels_timers_config.h"
#include "game/levels/controller/i_game_hud.h"
#include "game/levels/controller/i_instruction_panel.h"
#include "game/levels/controller/i_level_result.h"
#include "game/levels/controller/i_progress_bar.h"
#include "game/levels/controller/i_revive_offer.h"
#include "game/levels/input/bomb_camera_view_changer.h"
#include "game/levels/input/bomb_turning.h"
#include "game/levels/input/camera_shake.h"
#include "game/levels/input/press_over_ui.h"
#include "game/modules/base/module_class.h"
#include "game/services/ads/ad_manager.h"
#include "game/services/ads/ombrix_ads_config.h"
#include "game/services/ads/ombrix_ads_manager.h"
#include "game/services/analytics/ombrix_ads_analytics.h"

namespace game {

namespace {

constexpr const char* kTutorialKey = "tutorial";
constexpr float kCompleteBombDelay = 0.5F;
constexpr float kFlashBelowSeconds = 6.0F;
constexpr float kMistakeNotificationSeconds = 1.0F;

}  // namespace

BombGameManager* BombGameManager::instance = nullptr;

BombGameManager::BombGameManager() = default;

BombGameManager::~BombGameManager() {
  if (instance == this) instance = nullptr;
  if (IModuleHost::instance() == this) IModuleHost::SetInstance(nullptr);
}

// ---- life cycle ------------------------------------------------------------------------------------

void BombGameManager::Inject(engine::Container& c) {
  m_user = c.TryResolve<User>();
  m_prefs = c.TryResolve<engine::PlayerPrefs>();
  m_content = c.TryResolve<engine::ContentLibrary>();
  m_device = c.TryResolve<engine::Device>();
  m_ui = c.TryResolve<UIManager>();
  if (auto* factory = c.TryResolve<SaveUserCommand::Factory>()) m_saveUser = factory->Create();
  if (m_prefs) m_counters = std::make_unique<ProgressCounters>(*m_prefs);
  m_Config = c.TryResolve<Config>();
  m_LevelsConfig = c.TryResolve<LevelsConfig>();
  m_LevelsTimersConfig = c.TryResolve<LevelsTimersConfig>();
  m_LevelSettingsConfig = c.TryResolve<LevelSettingsConfig>();
  m_LevelSoftMoneyProfit = c.TryResolve<LevelSoftMoneyProfit>();
  m_LevelMultipliers = c.TryResolve<LevelMultipliers>();
  m_levelsConfig = c.TryResolve<Levels>();
  m_adsConfig = c.TryResolve<OmbrixAdsConfig>();
  if (m_adsConfig) m_showInterAfterSubLevel = m_adsConfig->showInterAfterSubLevel;
}

void BombGameManager::Awake() {
  instance = this;
  IModuleHost::SetInstance(this);
  // Draws of the module choice follow the world's generator, so a seeded run is repeatable.
  m_random.Seed(world().random().NextUInt());
  if (!m_counters) engine::log::Warning("BombGameManager: no stored preferences; level counters are not kept");
}

void BombGameManager::Start() {}

void BombGameManager::OnDestroy() {
  UnbindResultButtons();
  CancelAppLaunchWait();
  UnsubscribeFromLoading();
  if (instance == this) instance = nullptr;
  if (IModuleHost::instance() == this) IModuleHost::SetInstance(nullptr);
}

// ---- per frame ---------------------------------------------------------------------------------------

void BombGameManager::Update() {
  const engine::Input& input = world().input();
  if (input.GetMouseButton(0) || input.touchCount() > 0) m_lastTouchTime = world().time().time;

  if (m_currentGameState == GameState::Ready) {
    if (!skipFrame) {
      skipFrame = true;
      return;
    }
    const bool pressed =
        input.GetMouseButtonDown(0) || (input.touchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Began);
    if (pressed && (!IsPressOverUi(world()) || CheckIsTutorialLevel())) StartPlay();
  } else if (m_currentGameState == GameState::Play) {
    CountdownStep();
    if (m_currentGameState == GameState::Play && !m_holdingModule && !CheckIsTutorialLevel()) TurnStep();
  }
}

void BombGameManager::StartPlay() {
  ChangeState(GameState::Play);
  StopHintTimer();
  CountdownStep();
  if (m_currentGameState != GameState::Play) return;
  if (!m_holdingModule && !CheckIsTutorialLevel()) TurnStep();
  // The press that starts play may already be a module's press: start the modules now and
  // let them read this frame's input.
  for (ModuleClass* module : m_ModulesToSolve) {
    if (!module || module->IsCompleted()) continue;
    if (!module->moduleActive) module->StartModule();
    module->TapVerification();
  }
  SendEvent("sublevel_start", nlohmann::ordered_json::object());
  JudgeHeldReports();
}

void BombGameManager::TurnStep() {
  BombInfo* bomb = currentBomb();
  if (!bomb || !bomb->CanRotate()) return;
  const BombTurning::Pointer pointer = m_turning.Step(bomb->object().transform(), world().input(),
                                                      world().time().frameCount, invertedRotation, rotationSensitivity);
  if (pointer.present) {
    if (pointer.began) StopHintTimer();
  } else if (!m_hintTimer.running() && m_Config) {
    StartHintTimer(m_Config->m_TutorAutoShowHintDelay);
  }
}

// ---- countdown -----------------------------------------------------------------------------------------------

void BombGameManager::CountdownStep() {
  if (m_TimeLeft < 0.0F || m_holdingModule) return;
  const float before = m_TimeLeft;
  m_TimeLeft -= static_cast<float>(world().time().deltaTime);
  IGameHud* screen = hud();
  if (screen) screen->SetClockTime(m_TimeLeft);
  if (before >= kFlashBelowSeconds && m_TimeLeft < kFlashBelowSeconds && screen) screen->SetClockTrigger("Flash");
  TimeEndCheck();
  const float second = std::trunc(m_TimeLeft);
  if (second != previousSecond) {
    PlayClip("timer_beep");
    previousSecond = second;
  }
}

void BombGameManager::TimeEndCheck() {
  if (m_TimeLeft > 0.0F) return;
  if (IGameHud* screen = hud()) screen->SetGameOverCaption(Localize("OUT OF TIME"));
  if (secondChanceUsed) {
    GameOver();
  } else {
    TimeOver();
  }
}

// ---- setting up and starting a bomb ----------------------------------------------------------------------------

void BombGameManager::SetupNextBomb(int bombIndex, bool toWorkshop, bool /*resetupLevelTime*/) {
  // One bomb at a time: the last bomb of a won level is still on the table when the next
  // level is set up.
  DestroyBomb();
  modulesToSolve = 0;
  if (bombIndex < 0 || bombIndex >= static_cast<int>(bombs.size()) || !bombs[static_cast<size_t>(bombIndex)]) {
    engine::log::Error("BombGameManager: level {} has no bomb {}", currentLevel, bombIndex);
    return;
  }
  const engine::Object& original = *bombs[static_cast<size_t>(bombIndex)];
  const engine::Vec3 position = bombPosition ? bombPosition->transform().position() : engine::Vec3(0.0F);
  engine::Object* bombObject = world().Instantiate(original, position, original.transform().localRotation());
  m_currentBombObject = bombObject;
  bombObject->Visit(true, [](const engine::Object& part) {
    auto& editable = const_cast<engine::Object&>(part);  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    for (auto* renderer : editable.GetComponents<engine::MeshRenderer>()) renderer->castShadows = false;
    editable.SetLayer(engine::layers::kBomb);
    return true;
  });
  if (toWorkshop) {
    if (auto* animator = bombObject->GetComponent<engine::Animator>()) animator->SetEnabled(false);
  }

  BombInfo* bomb = bombObject->GetComponent<BombInfo>();
  if (!bomb) {
    engine::log::Error("BombGameManager: bomb template '{}' has no BombInfo", original.name);
    return;
  }
  if ((!bomb->useExtraTime || !useBombsExtraTime) && hud()) hud()->SetClockVisible(false);

  // The bomb swaps its rule variants while it is prepared, so its modules are collected
  // afterwards: the drawn order must name the modules that are actually played.
  BombLevelContext level;
  level.settingType = CurrentSettingType;
  level.currentLevel = currentLevel;
  level.random = &m_random;
  bomb->SetupModuleCompletion(level, *this);

  for (const auto& moduleObject : bomb->modules) {
    ModuleClass* module = moduleObject ? moduleObject->GetComponent<ModuleClass>() : nullptr;
    m_ModulesToSolve.push_back(module);
    if (module) module->SetupModuleLayers();
  }
  SetupModulesOrder(*bomb);
}

void BombGameManager::SetupModulesOrder(const BombInfo& bomb) {
  const int count = static_cast<int>(m_ModulesToSolve.size());
  if (count == 0) {
    engine::log::Error("BombGameManager: bomb '{}' has no modules; it counts as solved", bomb.object().name);
    modulesToSolve = 0;
    return;
  }
  modulesToSolve = std::clamp(bomb.modulesToSolve, 1, count);
  if (bomb.fixedModuleOrder) {
    for (int i = 0; i < count; ++i) modulesOrder.push_back(i);
    return;
  }
  std::vector<int> chosen;
  for (int id : bomb.mandatoryModulesID) {
    if (static_cast<int>(chosen.size()) >= modulesToSolve) break;
    if (id < 0 || id >= count || std::find(chosen.begin(), chosen.end(), id) != chosen.end()) continue;
    chosen.push_back(id);
  }
  std::vector<int> remaining;
  for (int i = 0; i < count; ++i) {
    if (std::find(chosen.begin(), chosen.end(), i) == chosen.end()) remaining.push_back(i);
  }
  while (static_cast<int>(chosen.size()) < modulesToSolve && !remaining.empty()) {
    const int pick = m_random.Range(0, static_cast<int>(remaining.size()));
    chosen.push_back(remaining[static_cast<size_t>(pick)]);
    remaining.erase(remaining.begin() + pick);
  }
  m_random.Shuffle(chosen);
  modulesOrder = std::move(chosen);
}

void BombGameManager::SubscribePenaltyDisplay() {
  OnTimePenaltyEvent.AddUnique(this, [this](float penalty) {
    ShowNotification(Localize("MISTAKE"), kMistakeNotificationSeconds);
    if (IGameHud* screen = hud()) screen->ShowPenaltyTime(penalty);
  });
}

void BombGameManager::StartNextBomb(int /*bombId*/, bool resetupLevelTime) {
  SubscribePenaltyDisplay();
  IGameHud* screen = hud();
  if (screen) screen->SetTipText("");
  currentInstructionsChecksAvailable = instructionsChecksAvailable;
  if (screen) screen->SetReopenChecks(currentInstructionsChecksAvailable);

  BombInfo* bomb = currentBomb();
  const bool tutorial = CheckIsTutorialLevel();
  m_levelTime = -1.0F;
  if (bomb && bomb->useExtraTime && useBombsExtraTime && !tutorial && m_LevelsTimersConfig) {
    m_levelTime = m_LevelsTimersConfig->GetTimer(bomb->m_SublevelIndex);
  }
  if (screen) screen->SetClockVisible(m_levelTime >= 0.0F && useBombsExtraTime);

  if (screen) {
    const bool extra = bomb && bomb->hasExtraInstruction;
    screen->SetExtraInstruction(extra ? bomb->extraInstructions : std::string(), extra);
  }

  if (resetupLevelTime) {
    // A bomb without a countdown keeps its negative time: bonus time stretches real ones only.
    m_TimeLeft = (m_levelTime >= 0.0F && m_user) ? m_user->GetUserModel().GetTotalBonusTime(m_levelTime) : m_levelTime;
    previousSecond = std::trunc(m_TimeLeft);
    const bool bonus = m_user && m_user->GetUserModel().GetIsBonusTimeActive();
    if (screen) {
      if (bonus && m_isFirstSublevel && m_levelTime >= 0.0F) {
        screen->ShowBonusTime(m_levelTime, m_TimeLeft);
      } else {
        screen->SetClockTime(m_TimeLeft);
      }
    }
    m_isFirstSublevel = false;
  }

  BuildInstructions();

  if (currentBombAmount == 0) m_tool = Tool::Hand;
  SetMusicVolume(1.0F);
  if (currentLevel == 0) {
    for (const auto& hint : handHints) {
      if (hint) hint->SetActive(false);
    }
  }
  if (CurrentLevelProgression() == 0 && progressBar()) {
    progressBar()->SetupRankBar(static_cast<int>(bombs.size()), currentLevel);
  }
  StopHintTimer();

  // The second tutorial step belongs to the first removable part on level 3; elsewhere the
  // hand hints run.
  int removableParts = 0;
  for (const ModuleClass* module : m_ModulesToSolve) {
    if (module && module->moduleType == ModuleType::RemovablePart) ++removableParts;
  }
  const int stored = m_prefs ? static_cast<int>(m_prefs->GetInt(kTutorialKey, 0)) : 0;
  if (currentLevel == 2 && CurrentLevelProgression() == 1) {
    if (removableParts == 1 && stored <= 1) {
      for (const auto& hint : handHints) {
        if (hint) hint->SetActive(false);
      }
      engine::log::Info("BombGameManager: the removable-part tutorial step would start here");
    } else if (m_prefs) {
      m_prefs->SetInt(kTutorialKey, 2);
    }
  } else if (m_Config) {
    StartHintTimer(m_Config->m_TutorAutoShowHintDelay);
  }

  if (screen) {
    screen->ResetClockTrigger("Flash");
    screen->SetClockTrigger("Reset");
  }
  // A bomb without modules has nothing to wait for.
  if (bomb && m_ModulesToSolve.empty()) CompleteBomb();
}

void BombGameManager::BuildInstructions() {
  IInstructionPanel* panel = instructions();
  if (panel) {
    panel->ResetInstructionsCounter();
    for (int p = 0; p < modulesToSolve && p < static_cast<int>(modulesOrder.size()); ++p) {
      const int index = modulesOrder[static_cast<size_t>(p)];
      ModuleClass* module = index >= 0 && index < static_cast<int>(m_ModulesToSolve.size())
                                ? m_ModulesToSolve[static_cast<size_t>(index)]
                                : nullptr;
      panel->AddStepCard(module, p);
    }
    if (!allInstructionsTogether) panel->HideNextSteps(0);
  }
  ChangeState(GameState::Ready);
  skipFrame = false;
  if (panel) panel->SetPanelVisible(true);
}

void BombGameManager::CloseInstructions() {
  IInstructionPanel* panel = instructions();
  if (panel && !instructionsAlwaysVisible) panel->SetPanelVisible(false);
  m_inGameInstructions = false;
  if (engine::Object* bomb = m_currentBombObject.get()) bomb->SetActive(true);
  if (IGameHud* screen = hud()) {
    screen->SetReopenButtonVisible(true);
    screen->SetMainGameWindowVisible(true);
    screen->SetReopenChecks(currentInstructionsChecksAvailable);
  }
  if (m_currentGameState == GameState::Play || m_currentGameState == GameState::Ready) {
    ChangeState(GameState::Ready);
  }
}

void BombGameManager::ReopenInstructions() {
  IInstructionPanel* panel = instructions();
  if (!panel || panel->IsPanelVisible() || currentInstructionsChecksAvailable <= 0) return;
  --currentInstructionsChecksAvailable;
  if (IGameHud* screen = hud()) screen->SetReopenChecks(currentInstructionsChecksAvailable);
  m_inGameInstructions = true;
  panel->SetPanelVisible(true);
}

// ---- judging -----------------------------------------------------------------------------------------------------

void BombGameManager::OnModuleCompleted(ModuleClass& module) {
  Vibrate(25);
  if (m_currentGameState != GameState::Play) {
    // Held for the next Play of this bomb; see the class comment.
    const bool onThisBomb =
        std::find(m_ModulesToSolve.begin(), m_ModulesToSolve.end(), &module) != m_ModulesToSolve.end();
    if (onThisBomb) m_heldReports.emplace_back(&module.object());
    return;
  }
  JudgeCompletion(module);
}

void BombGameManager::JudgeHeldReports() {
  std::vector<engine::Ref<engine::Object>> held;
  held.swap(m_heldReports);
  for (const auto& object : held) {
    if (m_currentGameState != GameState::Play) return;
    if (ModuleClass* module = object ? object->GetComponent<ModuleClass>() : nullptr) JudgeCompletion(*module);
  }
}

void BombGameManager::JudgeCompletion(ModuleClass& module) {
  const auto it = std::find(m_ModulesToSolve.begin(), m_ModulesToSolve.end(), &module);
  const int index = it == m_ModulesToSolve.end() ? -1 : static_cast<int>(it - m_ModulesToSolve.begin());
  const auto pos = std::find(modulesOrder.begin(), modulesOrder.end(), index);
  const int p = (index < 0 || pos == modulesOrder.end()) ? -1 : static_cast<int>(pos - modulesOrder.begin());
  if (p < 0 || p >= modulesToSolve || m_ModulesSolvedHashSet.contains(&module)) {
    FailedStep();
    return;
  }
  m_ModulesSolvedHashSet.insert(&module);
  if (IInstructionPanel* panel = instructions()) panel->ShowInstructionCheckMark(p, false);
  if (static_cast<int>(m_ModulesSolvedHashSet.size()) >= modulesToSolve) CompleteBomb();
}

void BombGameManager::OnModuleFailed(ModuleClass& module) {
  engine::log::Warning("ModuleFailed({0})", module.object().name);
}

void BombGameManager::FailedStep() {
  const BombInfo* bomb = currentBomb();
  const float penalty = bomb ? bomb->m_PenaltyDeltaTime : 3.0F;
  m_TimeLeft -= penalty;
  OnTimePenaltyEvent.Invoke(penalty);
  if (IGameHud* screen = hud(); screen && m_TimeLeft > 0.0F) screen->SetClockTime(m_TimeLeft);
  Vibrate(100);
  if (auto* shake = ComponentOn<CameraShake>(mainCamera)) shake->Shake(0.1F, 0.1F, m_random);
  TimeEndCheck();
}

bool BombGameManager::IsModuleSolved(const ModuleClass& module) const {
  return m_ModulesSolvedHashSet.contains(&module);
}

// ---- completing a bomb ---------------------------------------------------------------------------------------------

void BombGameManager::CompleteBomb() {
  ChangeState(GameState::Transition);
  if (BombInfo* bomb = currentBomb()) bomb->DeactivateModules();
  StartRoutine(CompleteBombAfter(kCompleteBombDelay));
}

engine::Routine BombGameManager::CompleteBombAfter(float seconds) {
  co_await engine::WaitSeconds{seconds};
  CompleteLevel();
}

void BombGameManager::CompleteLevel() {
  SendEvent("sublevel_complete", nlohmann::ordered_json::object());
  if (auto* analytics = OmbrixAdsAnalytics::Instance()) analytics->SetSubLevelNumber(analytics->SubLevelNumber() + 1);
  OnTimePenaltyEvent.RemoveOwner(this);
  allInstructionsTogether = true;
  IGameHud* screen = hud();
  if (screen) {
    screen->SetReopenButtonVisible(false);
    screen->SetInstructionStepsVisible(false);
    screen->SetClockVisible(false);
    screen->SetExtraInstruction("", false);
    screen->SetDefusedPopupVisible(true);
  }
  if (playerOverallProgress > 0) StopHintTimer();
  SetMusicVolume(0.5F);
  PlayClip("defused");
  if (IInstructionPanel* panel = instructions()) panel->ClearInstructions();
  ++currentBombAmount;
  SetCurrentLevelProgression(CurrentLevelProgression() + 1);
  const int progression = CurrentLevelProgression();
  if (progressBar()) progressBar()->SetSegmentColor(progression);
  if (m_LevelsConfig && IsPastConfiguredLevels(currentLevel)) m_isGameComplete = true;
  const bool moreBombs = progression < static_cast<int>(bombs.size());
  if ((m_showInterAfterSubLevel == 0 || m_showInterAfterSubLevel == progression) && moreBombs &&
      IsCanShowInterstitial()) {
    if (OmbrixAdsManager* ads = OmbrixAdsManager::Instance) ads->ShowInterstitial(nullptr, nullptr, "between_levels");
  }
  Invoke([this] { AnimateBombRemoval(); }, AnimateBombRemovalDelay);
}

void BombGameManager::EndCurrentLevel() {
  IGameHud* screen = hud();
  if (screen) {
    screen->SetMainGameWindowVisible(true);
    screen->SetInstructionStepsVisible(true);
    screen->SetClockVisible(true);
    screen->SetLevelMapVisible(true);
    screen->SetGameOverOverlayVisible(false);
    screen->SetDefusedPopupVisible(false);
  }
  const int progression = CurrentLevelProgression();
  SetupNextBomb(progression, false, true);
  StartNextBomb(progression, true);
  if (screen && m_Config) {
    screen->SetScreen([this] { CloseInstructions(); }, false, m_Config->IsTimerHighlightLevel(currentLevel + 1));
  }
  SetCoinsPanelVisible(false);
  if (progression == 0) SendEvent("level_start", {{"level", currentLevel}});
  ShowBanner();
}

void BombGameManager::AnimateBombRemoval() {
  if (CurrentLevelProgression() < static_cast<int>(bombs.size())) {
    Invoke([this] { EndCurrentLevel(); }, EndCurrentLevelDelay);
  } else {
    Invoke([this] { LevelUp(); }, LevelUpDelay);
  }
}

void BombGameManager::LevelUp() {
  ChangeState(GameState::RankUp);
  ++playerOverallProgress;
  ++currentLevel;
  SetCurrentLevelProgression(0);
  SaveData();
}

bool BombGameManager::IsCanShowInterstitial() const {
  if (m_adsConfig && m_adsConfig->showInterBeforeRateUs) return true;
  // The rate-us prompt is available until it has been dealt with ("is_rate_us_available"
  // holds 0 while it is); interstitials wait for it and for its level.
  const bool rateUsAvailable = !m_prefs || m_prefs->GetInt(kRateUsAvailableKey, 0) == 0;
  return !rateUsAvailable && currentLevel >= RateUsShowAfter;
}

void BombGameManager::ReturnToLevelSelection() {
  DestroyBomb();
}

// ---- time over, revive and game over
// ---------------------------------------------------------------------------------

void BombGameManager::TimeOver() {
  StopHintTimer();
  IGameHud* screen = hud();
  if (screen) {
    screen->SetMainGameWindowVisible(false);
    screen->SetInstructionStepsVisible(false);
  }
  ChangeState(GameState::ExtraEventTimeOut);
  PlayClip("explosion");
  Vibrate(200);
  if (auto* shake = ComponentOn<CameraShake>(mainCamera)) shake->Shake(0.15F, 0.15F, m_random);
  if (BombInfo* bomb = currentBomb()) bomb->TimeOver();
  m_timeOverHide = StartRoutine(HideBombAfterTimeOut());
  IReviveOffer* offer = reviveOffer();
  if (!offer) {
    // No revive window in this scene: the explosion is final.
    engine::log::Info("BombGameManager: no revive window; the time-out ends the level");
    RefuseSecondChance();
    return;
  }
  const float timer = m_Config ? m_Config->m_ReviveTimerDuration : 5.0F;
  const float bonus = m_Config ? m_Config->m_ReviveTimeOutBonusTime : 15.0F;
  const float noThanks = m_Config ? m_Config->m_ReviveShowNoThanksBtnDelay : 2.0F;
  offer->ShowRevive(timer, bonus, noThanks, "revive");
  if (screen) screen->SetGameOverOverlayVisible(true);
  StartRoutine(HideOverlayAfter(1.5F));
  SendEvent("revive_show", {{"type", "timeout"}});
}

engine::Routine BombGameManager::HideBombAfterTimeOut() {
  co_await engine::WaitSeconds{1.0};
  if (engine::Object* bomb = m_currentBombObject.get()) bomb->SetActive(false);
}

engine::Routine BombGameManager::HideOverlayAfter(float seconds) {
  co_await engine::WaitSeconds{seconds};
  if (IGameHud* screen = hud()) screen->SetGameOverOverlayVisible(false);
}

void BombGameManager::UseSecondChance(float extraTime) {
  if (m_currentGameState != GameState::ExtraEventTimeOut) {
    engine::log::Warning("BombGameManager: a revive arrived outside the revive offer; ignored");
    return;
  }
  // The bomb must stay visible: the pending hide of the time-out would otherwise run later.
  StopRoutine(m_timeOverHide);
  const float newTime = m_user ? m_user->GetUserModel().GetTotalBonusTime(extraTime) : extraTime;
  IGameHud* screen = hud();
  if (screen) screen->SetGameOverOverlayVisible(false);
  if (IReviveOffer* offer = reviveOffer()) offer->HideRevive();
  if (engine::Object* bomb = m_currentBombObject.get()) bomb->SetActive(true);
  if (screen) {
    screen->SetMainGameWindowVisible(true);
    screen->SetInstructionStepsVisible(true);
    screen->ResetClockTrigger("Flash");
    screen->SetClockTrigger("Reset");
  }
  if (m_counters) {
    m_counters->SetReviveCounter(m_counters->GetReviveCounter() + 1);
    m_counters->SetReviveSessionCounter(m_counters->GetReviveSessionCounter() + 1);
  }
  ChangeState(GameState::Ready);
  skipFrame = false;
  m_TimeLeft = newTime;
  previousSecond = std::trunc(m_TimeLeft);
  if (screen) screen->SetClockTime(m_TimeLeft);
  SendEvent("revive_use", {{"type", "timeout"}});
  secondChanceUsed = true;
  ShowBanner();
}

void BombGameManager::RefuseSecondChance() {
  // Game over stops the routines and the shake.
  DestroyBomb();
  GameOver();
}

void BombGameManager::GameOver() {
  if (m_user) ++m_user->GetUserModel().FailsCount;
  m_isLoseInLastGame = true;
  StopHintTimer();
  SetMusicVolume(0.5F);
  IGameHud* screen = hud();
  if (screen) screen->SetTipText("");
  ChangeState(GameState::Transition);
  StopAllRoutines();
  if (auto* shake = ComponentOn<CameraShake>(mainCamera)) shake->StopAll();
  if (screen) screen->DisableScreen(false);

  SetCoinsPanelVisible(true);
  if (screen) screen->SetGameOverOverlayVisible(true);
  if (BombInfo* bomb = currentBomb()) bomb->GameOver();
  if (engine::Object* bomb = m_currentBombObject.get()) bomb->SetActive(false);
  if (screen) {
    screen->SetMainGameWindowVisible(false);
    screen->SetInstructionStepsVisible(false);
  }
  if (IInstructionPanel* panel = instructions()) panel->ClearInstructions();
  if (progressBar()) progressBar()->SetSlider(0.0F);
  if (m_counters) m_counters->SetReviveCounter(0);
  PlayClip("explosion");
  StartRoutine(DestroyBombAfter(0.5F));
  ShowDefeatResult();
}

engine::Routine BombGameManager::DestroyBombAfter(float seconds) {
  // Only the bomb that exploded goes: a replay pressed within the delay has already put the
  // level's first bomb on the table.
  const engine::Ref<engine::Object> exploded = m_currentBombObject;
  co_await engine::WaitSeconds{seconds};
  if (m_currentBombObject.get() == exploded.get()) DestroyBomb();
}

void BombGameManager::ReplayLevel() {
  SetCurrentLevelProgression(0);
  if (auto* analytics = OmbrixAdsAnalytics::Instance()) analytics->SetSubLevelNumber(0);
  secondChanceUsed = false;
  if (m_counters) m_counters->SetAttemptsCounter(m_counters->GetAttemptsCounter() + 1);
  if (IGameHud* screen = hud()) screen->SetGameOverOverlayVisible(false);
  currentBombAmount = 0;
  EndCurrentLevel();
}

void BombGameManager::DestroyBomb() {
  m_heldReports.clear();
  // The modules go with the bomb: nothing may reach them through the lists afterwards.
  m_ModulesToSolve.clear();
  m_ModulesSolvedHashSet.clear();
  modulesOrder.clear();
  if (IInstructionPanel* panel = instructions()) panel->ClearInstructions();
  if (engine::Object* bomb = m_currentBombObject.get()) world().Destroy(bomb);
  m_currentBombObject.Reset();
}

// ---- level steps of the base (the casual variant overrides them)
// ---------------------------------------------------------

void BombGameManager::SetupGame(int levelId, bool toWorkshop) {
  currentLevel = levelId;
  SetCurrentLevelProgression(0);
  SetBombPackage(levelId);
  currentBombAmount = 0;
  SetupNextBomb(0, toWorkshop, true);
}

void BombGameManager::StartGame(int /*levelId*/, bool isAnimate) {
  SetGameState(isAnimate, false);
  StartNextBomb(CurrentLevelProgression(), true);
}

void BombGameManager::SetBombPackage(int /*levelId*/) {
  secondChanceUsed = false;
  if (m_counters) m_counters->SetReviveCounter(0);
}

void BombGameManager::SetGameState(bool isAnimate, bool selectLevel) {
  if (IGameHud* screen = hud()) {
    screen->InitializeScreen(CurrentSettingType);
    screen->SetScreen([this] { CloseInstructions(); }, isAnimate, selectLevel);
    screen->SetReopenInstructionsAction([this] { ReopenInstructions(); });
  }
  ChangeState(GameState::Ready);
  SetCoinsPanelVisible(false);
}

void BombGameManager::SaveData() {
  if (m_prefs) m_prefs->SetInt(kPlayerOverallProgressKey, playerOverallProgress);
  if (m_saveUser) m_saveUser->Execute();
}

void BombGameManager::LoadData() {
  playerOverallProgress = m_prefs ? static_cast<int>(m_prefs->GetInt(kPlayerOverallProgressKey, 0)) : 0;
  m_allBombsInfo = m_levelsConfig ? m_levelsConfig->AllBombs() : std::vector<Levels::LevelItem>{};
}

void BombGameManager::ResetData() {
  m_isGameComplete = false;
  playerOverallProgress = 0;
  if (m_prefs) m_prefs->SetInt(kPlayerOverallProgressKey, 0);
  engine::log::Info("Player Prefs Data has been reset.");
}

// ---- queries
// -------------------------------------------------------------------------------------------------------------

bool BombGameManager::CheckIsTutorialLevel() const {
  // Asked every frame: the stored values are read only on the first bomb of the first level.
  if (currentLevel != 0 || CurrentLevelProgression() != 0) return false;
  return !m_prefs || m_prefs->GetInt(kTutorialKey, 0) == 0;
}

bool BombGameManager::IsPastConfiguredLevels(int levelId) const {
  const int configured = m_LevelsConfig ? static_cast<int>(m_LevelsConfig->levels.size()) : 0;
  return levelId >= configured;
}

int BombGameManager::CurrentLevelProgression() const {
  return m_counters ? m_counters->GetCurrentLevelProgression() : m_progressionWithoutPrefs;
}

void BombGameManager::SetCurrentLevelProgression(int value) {
  if (m_counters) {
    m_counters->SetCurrentLevelProgression(value);
  } else {
    m_progressionWithoutPrefs = value;
  }
}

BombInfo* BombGameManager::currentBomb() const {
  engine::Object* o = m_currentBombObject.get();
  return o ? o->GetComponent<BombInfo>() : nullptr;
}

IGameHud* BombGameManager::hud() const {
  return ComponentOn<IGameHud>(gameScreen);
}
IInstructionPanel* BombGameManager::instructions() const {
  IGameHud* screen = hud();
  return screen ? screen->Instructions() : nullptr;
}
IProgressBar* BombGameManager::progressBar() const {
  IGameHud* screen = hud();
  return screen ? screen->LevelMap() : nullptr;
}
IReviveOffer* BombGameManager::reviveOffer() const {
  return ComponentOn<IReviveOffer>(reviveWindow);
}
ILevelResult* BombGameManager::levelResult() const {
  return ComponentOn<ILevelResult>(resultFlow);
}

std::string BombGameManager::Localize(const std::string& key) {
  // The game ships in English; its text keys are the English texts.
  return key;
}

std::optional<std::string> BombGameManager::GetLocalizedParameter(const std::string& name) const {
  if (name == "time_multiplier_value") {
    const bool active = m_user && m_user->GetUserModel().GetIsBonusTimeActive();
    const float multiplier = active ? m_user->GetUserModel().GetBonusMultiplier()
                                    : (m_Config ? m_Config->BonusTimePercent() / 100.0F : 1.0F);
    return fmt::format("{:.0f}", multiplier + 0.01F);
  }
  const int seconds = m_Config ? m_Config->BonusTimeDurationSeconds() : 0;
  if (name == "time_multiplier_minutes_value") return fmt::format("{:.0f}", seconds / 60.0);
  if (name == "time_multiplier_minutes_seconds_value") {
    if (seconds >= 3600) return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, (seconds / 60) % 60, seconds % 60);
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
  }
  return std::nullopt;
}

// ---- feedback
// ----------------------------------------------------------------------------------------------------------------

void BombGameManager::HideToolMessage() {
  if (IGameHud* screen = hud()) screen->SetTipText("");
}

float BombGameManager::BombCameraView() const {
  if (auto* changer = ComponentOn<BombCameraViewChanger>(m_bombCamera)) return changer->View();
  if (auto* camera = ComponentOn<engine::Camera>(m_bombCamera)) return camera->fieldOfView;
  return 60.0F;
}

void BombGameManager::ChangeBombCameraView(float view, float time) {
  if (auto* changer = ComponentOn<BombCameraViewChanger>(m_bombCamera)) changer->ChangeBombCameraView(view, time);
}

void BombGameManager::BoxOpened(int numberOfModules) {
  if (allInstructionsTogether) return;
  if (IInstructionPanel* panel = instructions()) panel->InstructionAfterOpening(numberOfModules);
}

void BombGameManager::PlayClip(const std::string& clip) {
  if (m_user && !m_user->GetUserModel().SoundEnabled) return;
  if (auto* source = ComponentOn<engine::AudioSource>(bombAudio)) source->PlayOneShot(clip);
}

void BombGameManager::PlayModuleSound(std::string_view name) {
  // The clip of each module sound; a name without one is a slip in a module, said once.
  static constexpr std::pair<std::string_view, const char*> kClips[] = {
      {"wire_cut", "wire_cut"}, {"button", "click"}, {"switch", "switch"}, {"remove", "removal"}, {"keypad", "keypad"}};
  for (const auto& [sound, clip] : kClips) {
    if (sound == name) {
      PlayClip(clip);
      return;
    }
  }
  static std::set<std::string, std::less<>> unknown;
  if (unknown.emplace(name).second) engine::log::Warning("BombGameManager: no clip for the module sound \"{0}\"", name);
}

void BombGameManager::SetMusicVolume(float share) {
  const bool soundOn = !m_user || m_user->GetUserModel().SoundEnabled;
  if (auto* source = ComponentOn<engine::AudioSource>(music))
    source->volume = soundOn ? defaultMusicVolume * share : 0.0F;
}

void BombGameManager::Vibrate(int milliseconds) {
  if (m_user && !m_user->GetUserModel().VibrationEnabled) return;
  if (m_device) m_device->Vibrate(milliseconds);
}

void BombGameManager::ShowBanner() {
  if (OmbrixAdsManager* ads = OmbrixAdsManager::Instance) ads->ShowBanner();
}

void BombGameManager::ShowNotification(const std::string& text, float seconds) {
  if (!m_ui) return;
  m_ui->ShowPanel("NotificationPanel");
  if (auto* view = dynamic_cast<NotificationPanelView*>(m_ui->FindView("NotificationPanel"))) {
    view->ShowNotification(text, seconds);
  }
}

void BombGameManager::SetCoinsPanelVisible(bool visible) {
  if (!m_ui) return;
  if (visible) {
    m_ui->ShowPanel("CoinsPanel");
  } else {
    m_ui->CloseWindow("CoinsPanel");
  }
}

void BombGameManager::SendEvent(const std::string& name, const nlohmann::ordered_json& params) {
  if (auto* analytics = OmbrixAdsAnalytics::Instance()) analytics->CustomEvent(name, params, AnalyticsType::AppMetrica);
}

engine::Object* BombGameManager::LoadBombTemplate(const std::string& path) {
  if (!m_content) {
    engine::log::Error("BombGameManager: no content library to load '{}'", path);
    return nullptr;
  }
  engine::Object* found = m_content->LoadTemplate(path);
  if (!found) engine::log::Error("BombGameManager: bomb template '{}' cannot be loaded", path);
  return found;
}

// ---- hand hints
// -----------------------------------------------------------------------------------------------------------------

void BombGameManager::StartHintTimer(float delay) {
  // A hint already on screen stays until a touch stops the timer; the new timer only
  // decides when the next one shows.
  StopRoutine(m_hintTimer);
  m_hintTimer = StartRoutine(HintTimer(delay));
}

void BombGameManager::StopHintTimer() {
  StopRoutine(m_hintTimer);
  for (const auto& hint : handHints) {
    if (hint) hint->SetActive(false);
  }
}

engine::Routine BombGameManager::HintTimer(float delay) {
  m_lastTouchTime = world().time().time;
  if (CheckIsTutorialLevel() || handHints.empty()) co_return;
  while (world().time().time <= m_lastTouchTime + delay) co_await engine::NextFrame{};
  for (const auto& hint : handHints) {
    if (hint) hint->SetActive(false);
  }
  const int pick = m_random.Range(0, static_cast<int>(handHints.size()));
  if (engine::Object* hint = handHints[static_cast<size_t>(pick)].get()) hint->SetActive(true);
}

DEFUSE_COMPONENT_TYPE(BombGameManager)

}  // namespace game
