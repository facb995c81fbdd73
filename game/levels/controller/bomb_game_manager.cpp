/*
 * Runs the play of a level bomb by bomb: it waits for the press that starts play, steps the
 * countdown and the bomb's turning, and moves on to the next bomb, the next level or the defeat
 * result. Judging, feedback, rewards, the bomb package and the lobby are left to member helpers.
 * Update acts in the Ready and Play states; a solved bomb leads through CompleteLevel and
 * AnimateBombRemoval to EndCurrentLevel or LevelUp. These steps share the current level and the
 * progression within it, so the order of changing and reading them matters.
 */
#include "game/levels/controller/bomb_game_manager.h"

#include "engine/camera/camera.h"
#include "engine/content/content_library.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/di/container.h"
#include "engine/storage/player_prefs.h"
#include "game/app/modules/modules_controller.h"
#include "game/app/profile/progress_counters.h"
#include "game/app/profile/save_user_command.h"
#include "game/app/profile/stored_counter.h"
#include "game/app/profile/user.h"
#include "game/app/ui/localization_table.h"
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
#include "game/levels/controller/i_level_map.h"
#include "game/levels/controller/i_level_result.h"
#include "game/levels/controller/i_progress_bar.h"
#include "game/levels/controller/i_revive_offer.h"
#include "game/levels/input/bomb_camera_view_changer.h"
#include "game/levels/input/press_over_ui.h"
#include "game/levels/input/workshop_bomb_scaler.h"
#include "game/modules/base/module_class.h"
#include "game/services/ads/ombrix_ads_config.h"
#include "game/services/ads/ombrix_ads_manager.h"
#include "game/services/analytics/ombrix_ads_analytics.h"

namespace game {

namespace {

constexpr float kMistakeNotificationSeconds = 1.0F;
// Told once when a stored write of progress or coins failed; the next save tries again.
constexpr const char* kSaveFailedText = "Your progress could not be saved. It will be saved again shortly.";
constexpr const char* kDiskFullText =
    "Your progress cannot be saved: disk full. It will be saved again when there is room.";
constexpr float kSaveFailedNotificationSeconds = 3.0F;

}  // namespace

BombGameManager* BombGameManager::instance = nullptr;

BombGameManager::BombGameManager()
    : m_round(*this),
      m_feedback(*this, m_random, {bombAudio, music, mainCamera, handHints, defaultMusicVolume}),
      m_lobby(*this),
      m_package(m_random) {}

// Clears the two global pointers if they still name this object, so a manager that has taken them
// over meanwhile keeps its place.
BombGameManager::~BombGameManager() {
  if (instance == this) instance = nullptr;
  if (IModuleHost::instance() == this) IModuleHost::SetInstance(nullptr);
}

// ---- life cycle ------------------------------------------------------------------------------------

void BombGameManager::Inject(engine::Container& c) {
  // Services may be absent: the result of TryResolve is stored as it is, and the methods below
  // test the pointers they use. The Bind calls at the end hand these pointers on, so they have to
  // come after the lookups.
  m_user = c.TryResolve<User>();
  m_prefs = c.TryResolve<engine::PlayerPrefs>();
  m_content = c.TryResolve<engine::ContentLibrary>();
  m_device = c.TryResolve<engine::Device>();
  m_localization = c.TryResolve<LocalizationTable>();
  m_ui = c.TryResolve<UIManager>();
  if (auto* factory = c.TryResolve<SaveUserCommand::Factory>()) m_saveUser = factory->Create();
  // Without preferences there are no counters, and the level progression is then kept in
  // m_progressionWithoutPrefs for as long as this object lives.
  if (m_prefs) m_counters = std::make_unique<ProgressCounters>(*m_prefs);
  m_Config = c.TryResolve<Config>();
  m_LevelsConfig = c.TryResolve<LevelsConfig>();
  m_LevelsTimersConfig = c.TryResolve<LevelsTimersConfig>();
  m_LevelSettingsConfig = c.TryResolve<LevelSettingsConfig>();
  m_LevelSoftMoneyProfit = c.TryResolve<LevelSoftMoneyProfit>();
  m_LevelMultipliers = c.TryResolve<LevelMultipliers>();
  // Differs from m_LevelsConfig by one capital: this is the bomb catalogue, the other the list of
  // levels.
  m_levelsConfig = c.TryResolve<Levels>();
  m_adsConfig = c.TryResolve<OmbrixAdsConfig>();
  if (m_adsConfig) m_showInterAfterSubLevel = m_adsConfig->showInterAfterSubLevel;

  m_feedback.Bind(m_user, m_device);
  m_reward.Bind(m_prefs, m_user, m_saveUser, m_LevelSoftMoneyProfit, m_LevelMultipliers);
  m_reward.OnSaveFailed([this] {
    const bool full = m_prefs && m_prefs->lastWriteFailure() == engine::WriteFailure::DiskFull;
    ShowNotification(full ? kDiskFullText : kSaveFailedText, kSaveFailedNotificationSeconds);
  });
  m_package.Bind(m_LevelsConfig, m_Config, m_levelsConfig, m_content);
}

void BombGameManager::Awake() {
  // The level's texts are in the device's language from its creation on.
  if (m_localization && m_device) m_localization->SetLanguage(m_device->Language());
  instance = this;
  // The screens around the level look it up in the container, as long as it lives.
  if (engine::Container* container = world().container()) {
    // Bound under three types, so a screen can ask for the session or tutorial interface without
    // knowing this class.
    container->BindComponent<BombGameManager>(*this);
    container->BindComponent<ILevelSession>(*this);
    container->BindComponent<ITutorialHost>(*this);
  }
  IModuleHost::SetInstance(this);
  // What the level creates (its bombs first of all) belongs to the game scene, so that scene
  // becomes the active one as soon as it has loaded; the loading scene stays beside it.
  m_sceneLoadedToken = world().sceneLoaded.Add([this](engine::Scene& scene, engine::LoadSceneMode /*mode*/) {
    // The event comes for other scenes too; the comparison lets just the manager's own scene
    // become active.
    if (&scene == object().scene()) world().SetActiveScene(&scene);
  });
  // Draws of the module choice follow the world's generator, so a seeded run is repeatable.
  m_random.Seed(world().random().NextUInt());
  if (!m_counters) engine::log::Warning("BombGameManager: no stored preferences; level counters are not kept");
}

void BombGameManager::Start() {
  // The bomb shrinks onto the workshop's table while the room is shown, and grows back.
  engine::Container* container = world().container();
  m_workshopScale.Bind(container ? container->TryResolve<ModulesController>() : nullptr,
                       object().GetComponent<WorkshopBombScaler>(), [this] { return currentBombObject(); });
}

void BombGameManager::OnDestroy() {
  // The handler captures this, so it has to be removed before the object goes. Zero means there is
  // no subscription and skips the removal.
  if (m_sceneLoadedToken != 0) world().sceneLoaded.Remove(m_sceneLoadedToken);
  m_sceneLoadedToken = 0;
  m_lobby.Unsubscribe();
  m_workshopScale.Unbind();
  if (instance == this) instance = nullptr;
  if (IModuleHost::instance() == this) IModuleHost::SetInstance(nullptr);
}

// ---- per frame ---------------------------------------------------------------------------------------

void BombGameManager::Update() {
  const engine::Input& input = world().input();
  if (input.GetMouseButton(0) || input.touchCount() > 0) m_feedback.NoteTouch();

  if (m_currentGameState == GameState::Ready) {
    // The first Ready frame that finds the flag unset does nothing but set it, so a press made in
    // that frame does not start play.
    if (!m_skipFrame) {
      m_skipFrame = true;
      return;
    }
    const bool pressed =
        input.GetMouseButtonDown(0) || (input.touchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Began);
    if (!pressed) return;
    if (CheckIsTutorialLevel()) {
      // On the tutorial level any press starts play, also one on the banner or the coins
      // counter, which the cards' touch area never sees: that press closes the cards too,
      // or the player's next tap would only close them.
      // That press only closes the cards: it reaches no module under them.
      IInstructionPanel* panel = instructions();
      const bool closesCards = panel && panel->IsPanelVisible() && !instructionsAlwaysVisible;
      if (closesCards) CloseInstructions();
      StartPlay(!closesCards);
    } else if (!IsPressOverUi(world())) {
      // Outside the tutorial a press on the interface is left to the interface, and play waits for
      // one beside it.
      StartPlay();
    }
  } else if (m_currentGameState == GameState::Play) {
    CountdownStep();
    // The state is tested again because the countdown may just have ended the play.
    if (m_currentGameState == GameState::Play && !holdingModule() && !CheckIsTutorialLevel()) TurnStep();
  }
}

void BombGameManager::StartPlay(bool pressReachesModules) {
  // The countdown and turn steps run here as well because Update reaches this call from its Ready
  // branch, and the first frame of play would otherwise go without them.
  ChangeState(GameState::Play);
  StopHintTimer();
  CountdownStep();
  // If that step already ended play, no module is started and no start event is sent.
  if (m_currentGameState != GameState::Play) return;
  if (!holdingModule() && !CheckIsTutorialLevel()) TurnStep();
  // The press that starts play may already be a module's press: start the modules now and
  // let them read this frame's input.
  // A press kept from the modules leaves them to start by themselves after this frame.
  for (ModuleClass* module : m_round.modules()) {
    if (!pressReachesModules || !module || module->IsCompleted()) continue;
    if (!module->moduleActive) module->StartModule();
    module->TapVerification();
  }
  SendEvent("sublevel_start", nlohmann::ordered_json::object());
  // Comes after the start event, so that whatever judging sends follows sublevel_start.
  m_round.JudgeHeldReports();
}

void BombGameManager::TurnStep() {
  BombInfo* bomb = currentBomb();
  if (!bomb || !bomb->CanRotate()) return;
  const BombTurning::Pointer pointer = m_turning.Step(bomb->object().transform(), world().input(),
                                                      world().time().frameCount, invertedRotation, rotationSensitivity);
  // A new press stops the hint timer and a held one leaves it alone. With no pointer present, a
  // timer that is not running is started afresh, so the hint delay counts from the last release.
  if (pointer.present) {
    if (pointer.began) StopHintTimer();
  } else if (!m_feedback.hintTimerRunning() && m_Config) {
    StartHintTimer(m_Config->m_TutorAutoShowHintDelay);
  }
}

void BombGameManager::CountdownStep() {
  m_round.CountdownStep(static_cast<float>(world().time().deltaTime));
}

// ---- a bomb's penalties ---------------------------------------------------------------------------------------

void BombGameManager::SubscribePenaltyDisplay() {
  // Registered with this as owner; CompleteLevel takes the handler off again by the same owner.
  m_OnTimePenaltyEvent.AddUnique(this, [this](float penalty) {
    ShowNotification(Localize("MISTAKE"), kMistakeNotificationSeconds);
    if (IGameHud* screen = hud()) screen->ShowPenaltyTime(penalty);
  });
}

// ---- judging (the round) -----------------------------------------------------------------------------------------

void BombGameManager::OnModuleCompleted(ModuleClass& module) {
  m_round.OnModuleCompleted(module);
}

void BombGameManager::OnModuleFailed(ModuleClass& module) {
  engine::log::Warning("ModuleFailed({0})", module.object().name);
}

// ---- completing a bomb ---------------------------------------------------------------------------------------------

void BombGameManager::CompleteLevel() {
  SendEvent("sublevel_complete", nlohmann::ordered_json::object());
  if (auto* analytics = OmbrixAdsAnalytics::Instance()) analytics->SetSubLevelNumber(analytics->SubLevelNumber() + 1);
  m_OnTimePenaltyEvent.RemoveOwner(this);
  // While this is set, BoxOpened returns without touching the instruction panel.
  allInstructionsTogether = true;
  IGameHud* screen = hud();
  if (screen) {
    screen->SetReopenButtonVisible(false);
    screen->SetInstructionStepsVisible(false);
    screen->SetClockVisible(false);
    screen->SetExtraInstruction("", false);
    screen->SetDefusedPopupVisible(true);
  }
  if (m_playerOverallProgress > 0) StopHintTimer();
  m_feedback.SetMusicVolume(0.5F);
  m_feedback.PlayClip("defused");
  if (IInstructionPanel* panel = instructions()) panel->ClearInstructions();
  ++m_currentBombAmount;
  // The progression is raised first and then read back, so from here on it counts the solved bombs
  // and is also the 0-based index of the next one. With three bombs it is 1 after the first and 3
  // after the last, when moreBombs is false.
  SetCurrentLevelProgression(static_cast<int>(StoredCounter::Next(CurrentLevelProgression(), ProgressCounters::kMax)));
  const int progression = CurrentLevelProgression();
  if (progressBar()) progressBar()->SetSegmentColor(progression);
  if (m_LevelsConfig && IsPastConfiguredLevels(m_currentLevel)) m_isGameComplete = true;
  const bool moreBombs = progression < static_cast<int>(m_bombs.size());
  // 0 offers an advert after each bomb but the last, another value after the bomb with that count:
  // 2 with three bombs means after the second. IsCanShowInterstitial is asked last, when the other
  // tests have passed.
  if ((m_showInterAfterSubLevel == 0 || m_showInterAfterSubLevel == progression) && moreBombs &&
      IsCanShowInterstitial()) {
    if (OmbrixAdsManager* ads = OmbrixAdsManager::Instance) ads->ShowInterstitial(nullptr, nullptr, "between_levels");
  }
  // The change to the next bomb takes two waits in a row: this one, and then EndCurrentLevelDelay
  // or LevelUpDelay in AnimateBombRemoval.
  Invoke([this] { AnimateBombRemoval(); }, AnimateBombRemovalDelay);
}

// Puts the next bomb on the table, despite its name. The progression must be set before the call:
// CompleteLevel has raised it, while ReplayLevel sets it to 0 and so gets the first bomb.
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
    // m_currentLevel is 0-based; the highlight levels are numbered from 1.
    screen->SetScreen([this] { CloseInstructions(); }, false, m_Config->IsTimerHighlightLevel(m_currentLevel + 1));
  }
  SetCoinsPanelVisible(false);
  // Progression 0 means the level's first bomb, so this event goes out on a replay and not between
  // bombs.
  if (progression == 0) SendEvent("level_start", {{"level", m_currentLevel}});
  ShowBanner();
}

// Decides by the progression CompleteLevel has raised: with three bombs, 1 and 2 lead to the next
// bomb and 3 to LevelUp.
void BombGameManager::AnimateBombRemoval() {
  if (CurrentLevelProgression() < static_cast<int>(m_bombs.size())) {
    Invoke([this] { EndCurrentLevel(); }, EndCurrentLevelDelay);
  } else {
    Invoke([this] { LevelUp(); }, LevelUpDelay);
  }
}

// Saving comes last so that the stored progress includes the level just finished. The progression
// goes back to 0 because the next level starts with its first bomb.
void BombGameManager::LevelUp() {
  ChangeState(GameState::RankUp);
  m_playerOverallProgress = RewardSettlement::NextProgress(m_playerOverallProgress);
  ++m_currentLevel;
  SetCurrentLevelProgression(0);
  SaveData();
}

bool BombGameManager::IsCanShowInterstitial() const {
  return m_lobby.IsCanShowInterstitial();
}

void BombGameManager::ReturnToLevelSelection() {
  DestroyBomb();
}

// ---- refusal and game over ---------------------------------------------------------------------------------------

void BombGameManager::RefuseSecondChance() {
  // The modules hear of the game over from the bomb they belong to, so the bomb goes only
  // afterwards; game over stops the routines and the shake.
  GameOver();
  DestroyBomb();
}

void BombGameManager::GameOver() {
  if (m_user) ++m_user->GetUserModel().FailsCount;
  m_lobby.NoteLoss();
  StopHintTimer();
  m_feedback.SetMusicVolume(0.5F);
  IGameHud* screen = hud();
  if (screen) screen->SetTipText("");
  ChangeState(GameState::Transition);
  // Has to come before StartRoutine below, or it would stop the delayed removal of the bomb as
  // well.
  StopAllRoutines();
  m_feedback.StopShaking();
  if (screen) screen->DisableScreen(false);

  SetCoinsPanelVisible(true);
  if (screen) screen->SetGameOverOverlayVisible(true);
  // The bomb hears of the game over while its object has not yet been switched off; that follows
  // on the next line.
  if (BombInfo* bomb = currentBomb()) bomb->GameOver();
  if (engine::Object* bomb = currentBombObject()) bomb->SetActive(false);
  if (screen) {
    screen->SetMainGameWindowVisible(false);
    screen->SetInstructionStepsVisible(false);
  }
  if (IInstructionPanel* panel = instructions()) panel->ClearInstructions();
  if (progressBar()) progressBar()->SetSlider(0.0F);
  if (m_counters) m_counters->SetReviveCounter(0);
  m_feedback.PlayClip("explosion");
  StartRoutine(DestroyBombAfter(0.5F));
  m_lobby.ShowDefeatResult();
}

engine::Routine BombGameManager::DestroyBombAfter(float seconds) {
  // Only the bomb that exploded goes: a replay pressed within the delay has already put the
  // level's first bomb on the table.
  const engine::Ref<engine::Object> exploded(currentBombObject());
  co_await engine::WaitSeconds{seconds};
  if (currentBombObject() == exploded.get()) DestroyBomb();
}

// Plays the same bombs again: m_bombs is not chosen anew, and the second chance is available once
// more. The progression goes to 0 before EndCurrentLevel, which reads it to pick the bomb.
void BombGameManager::ReplayLevel() {
  SetCurrentLevelProgression(0);
  if (auto* analytics = OmbrixAdsAnalytics::Instance()) analytics->SetSubLevelNumber(0);
  m_secondChanceUsed = false;
  if (m_counters) m_counters->AddAttempt();
  if (IGameHud* screen = hud()) screen->SetGameOverOverlayVisible(false);
  m_currentBombAmount = static_cast<int>(m_bombs.size());
  EndCurrentLevel();
}

// ---- level steps of the base (the casual variant overrides them) ---------------------------------------------

void BombGameManager::SetupGame(int levelId, bool toWorkshop) {
  m_currentLevel = levelId;
  SetCurrentLevelProgression(0);
  // Called before m_bombs is counted, since an override may fill the list here.
  SetBombPackage(levelId);
  m_currentBombAmount = static_cast<int>(m_bombs.size());
  SetupNextBomb(0, toWorkshop, true);
}

// Goes into Ready, where Update waits for a press, and starts the bomb at the current progression
// rather than at a fixed first one.
void BombGameManager::StartGame(int /*levelId*/, bool isAnimate) {
  SetGameState(isAnimate, false);
  StartNextBomb(CurrentLevelProgression(), true);
}

// This version chooses no bombs; it just makes the second chance available again and clears the
// revive count.
void BombGameManager::SetBombPackage(int /*levelId*/) {
  m_secondChanceUsed = false;
  if (m_counters) m_counters->SetReviveCounter(0);
}

void BombGameManager::SetGameState(bool isAnimate, bool selectLevel) {
  if (IGameHud* screen = hud()) {
    screen->InitializeScreen(m_CurrentSettingType);
    screen->SetScreen([this] { CloseInstructions(); }, isAnimate, selectLevel);
    screen->SetReopenInstructionsAction([this] { ReopenInstructions(); });
  }
  ChangeState(GameState::Ready);
  SetCoinsPanelVisible(false);
}

void BombGameManager::SaveData() {
  m_reward.SaveProgress(m_playerOverallProgress);
}

void BombGameManager::LoadData() {
  m_playerOverallProgress = m_reward.LoadProgress();
  m_package.LoadCatalogue();
}

// Clears the values in memory along with the stored ones, or the next SaveData would write the old
// progress back. m_currentLevel is left as it is.
void BombGameManager::ResetData() {
  m_isGameComplete = false;
  m_playerOverallProgress = 0;
  m_reward.ResetProgress();
  engine::log::Info("Player Prefs Data has been reset.");
}

// ---- queries ------------------------------------------------------------------------------------------------------

bool BombGameManager::CheckIsTutorialLevel() const {
  // Asked every frame: the stored values are read only on the first bomb of the first level.
  if (m_currentLevel != 0 || CurrentLevelProgression() != 0) return false;
  return StoredTutorialStep() == 0;
}

// Without preferences the step is 0, so the first bomb of the first level then counts as the
// tutorial.
int BombGameManager::StoredTutorialStep() const {
  if (!m_prefs) return 0;
  return static_cast<int>(StoredCounter::Read(*m_prefs, kTutorialKey, 0, kLastTutorialStep, 0));
}

// Reads the counters if there are any, else the plain member; the setter below makes the same
// choice, so the two stay in step.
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

IGameHud* BombGameManager::hud() const {
  return ComponentOn<IGameHud>(gameScreen);
}
// The panel is reached through the screen, so without a screen there is none; callers test for
// null.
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
ILevelMap* BombGameManager::map() const {
  return ComponentOn<ILevelMap>(levelMap);
}

std::string BombGameManager::Localize(const std::string& key) {
  // The game ships in English; its text keys are the English texts.
  return key;
}

std::optional<std::string> BombGameManager::GetLocalizedParameter(const std::string& name) const {
  if (name == "time_multiplier_value") {
    // An active bonus shows the user's own multiplier, otherwise the configured percentage counts:
    // 150 becomes 1.5.
    const bool active = m_user && m_user->GetUserModel().GetIsBonusTimeActive();
    const float multiplier = active ? m_user->GetUserModel().GetBonusMultiplier()
                                    : (m_Config ? m_Config->BonusTimePercent() / 100.0F : 1.0F);
    // The 0.01 pushes a half upwards: 2.5 becomes 2.51 and prints as 3.
    return fmt::format("{:.0f}", multiplier + 0.01F);
  }
  const int seconds = m_Config ? m_Config->BonusTimeDurationSeconds() : 0;
  // Whole minutes, rounded: 80 seconds print as 1 and 100 as 2.
  if (name == "time_multiplier_minutes_value") return fmt::format("{:.0f}", seconds / 60.0);
  if (name == "time_multiplier_minutes_seconds_value") {
    // From an hour up the hours are added: 3725 gives 01:02:05, while 125 gives 02:05.
    if (seconds >= 3600) return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, (seconds / 60) % 60, seconds % 60);
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
  }
  return std::nullopt;
}

// ---- what modules ask for ---------------------------------------------------------------------------------------

void BombGameManager::HideToolMessage() {
  if (IGameHud* screen = hud()) screen->SetTipText("");
}

float BombGameManager::BombCameraView() const {
  // Prefers the view changer, then the camera's own field of view, and takes 60 when neither
  // component is there. ChangeBombCameraView has no such fallback and does nothing without the
  // changer.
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

void BombGameManager::PlayModuleSound(std::string_view name) {
  m_feedback.PlayModuleSound(name);
}

// ---- screens and services -----------------------------------------------------------------------------------------

ModuleClass* BombGameManager::FirstModuleToSolve() const {
  const std::vector<ModuleClass*>& modules = bombModules();
  const std::vector<int>& order = modulesOrder();
  // The order holds indexes into modules: {2, 0, 1} means modules[2] is first. An empty order or
  // an index outside the list gives nullptr.
  if (order.empty() || order.front() < 0 || static_cast<std::size_t>(order.front()) >= modules.size()) return nullptr;
  return modules[static_cast<std::size_t>(order.front())];
}

void BombGameManager::EnableAutoHint() {
  if (m_Config) StartHintTimer(m_Config->m_TutorAutoShowHintDelay);
}

void BombGameManager::StartHintTimer(float delay) {
  m_feedback.StartHintTimer(delay, CheckIsTutorialLevel());
}

void BombGameManager::StopHintTimer() {
  m_feedback.StopHintTimer();
}

void BombGameManager::ShowNotification(const std::string& text, float seconds) {
  if (!m_ui) return;
  m_ui->ShowPanel("NotificationPanel");
  // The panel is shown before its view is looked up; a missing view or one of another type drops
  // the text.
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

DEFUSE_COMPONENT_TYPE(BombGameManager)

}  // namespace game
