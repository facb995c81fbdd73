#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/levels/config/level_settings_config.h"
#include "game/levels/config/levels.h"
#include "game/levels/controller/bomb_package_source.h"
#include "game/levels/controller/bomb_round.h"
#include "game/levels/controller/i_level_session.h"
#include "game/levels/controller/i_tutorial_host.h"
#include "game/levels/controller/level_feedback.h"
#include "game/levels/controller/lobby_flow.h"
#include "game/levels/controller/lobby_workshop_scale.h"
#include "game/levels/controller/reward_settlement.h"
#include "game/levels/input/bomb_turning.h"
#include "game/modules/base/game_state.h"
#include "game/modules/base/i_module_host.h"
#include "game/modules/base/tool.h"

namespace engine {
class ContentLibrary;
class Device;
class PlayerPrefs;
}  // namespace engine

namespace game {

class BombInfo;
class Config;
class IGameHud;
class IInstructionPanel;
class ILevelMap;
class ILevelResult;
class IProgressBar;
class IReviveOffer;
class LevelMultipliers;
class LocalizationTable;
class LevelsConfig;
class LevelSoftMoneyProfit;
class LevelsTimersConfig;
class ModuleClass;
class OmbrixAdsConfig;
class ProgressCounters;
class SaveUserCommand;
class UIManager;
class User;

/// Runs a level from the moment its first bomb is placed until the last bomb is defused or a
/// bomb explodes for good. For each bomb it builds the bomb, lets the round draw which
/// modules must be solved, waits for the player's first press, counts down, judges every
/// completion report, offers a revive when the time runs out, and moves on to the next bomb
/// or to the level-up.
///
/// Per bomb: SetupNextBomb → StartNextBomb (Ready, cards shown) → first press (Play) →
/// all listed modules accepted (Transition) → CompleteLevel → AnimateBombRemoval → the next
/// bomb (EndCurrentLevel) or LevelUp. When the clock reaches zero: the round's time-out
/// (ExtraEventTimeOut, revive offer) → UseSecondChance (Ready) or RefuseSecondChance →
/// GameOver (Transition). The level-specific steps (the package of bombs, the start of a
/// level, the removal between bombs, the level-up) belong to the casual variant.
///
/// The controller keeps the level's state and its steps; each other concern is a member
/// behind those steps: the bomb's round (BombRound), the reward and the stored progress
/// (RewardSettlement), the lobby and the result screen (LobbyFlow), sounds, vibration,
/// shake and hints (LevelFeedback), and the catalogue and packages of bombs
/// (BombPackageSource).
///
/// Departures from the plain rules, each deliberate:
/// - Completion reports that arrive outside Play are held and judged when Play resumes
///   (see BombRound).
/// - Granting a revive cancels the pending "hide the bomb one second after the time-out",
///   and shows the clock: the granted time counts even on a bomb that had no countdown.
/// - A refusal runs game over before the bomb goes, so the modules still reach their bomb.
/// - The game scene becomes the active scene once it has loaded, so the bombs belong to it.
/// - A bomb template without modules is logged as an error and counts as solved at once.
/// - The timer highlight compares level numbers from 1 with currentLevel + 1.
/// - Without a revive window in the scene the time-out goes straight to game over; without
///   a result flow a lost level restarts and a won level moves on to the next one.
class BombGameManager : public engine::Component, public IModuleHost, public ILevelSession, public ITutorialHost {
  DEFUSE_COMPONENT(BombGameManager)

 public:
  /// The controller of the running game scene (nullptr when none exists).
  static BombGameManager* instance;

  BombGameManager();
  ~BombGameManager() override;

  template <typename T>
  static void DescribeFields(T& t) {
    t("bombPosition", &BombGameManager::bombPosition)("gameScreen", &BombGameManager::gameScreen)(
        "reviveWindow", &BombGameManager::reviveWindow)("resultFlow", &BombGameManager::resultFlow)(
        "m_bombCamera", &BombGameManager::m_bombCamera)("mainCamera", &BombGameManager::mainCamera)(
        "bombAudio", &BombGameManager::bombAudio)("music", &BombGameManager::music)(
        "handHints", &BombGameManager::handHints)("rotationSensitivity", &BombGameManager::rotationSensitivity)(
        "invertedRotation", &BombGameManager::invertedRotation)("instructionsAlwaysVisible",
                                                                &BombGameManager::instructionsAlwaysVisible)(
        "useTools", &BombGameManager::m_useTools)("allInstructionsTogether", &BombGameManager::allInstructionsTogether)(
        "useBombsExtraTime", &BombGameManager::useBombsExtraTime)("instructionsChecksAvailable",
                                                                  &BombGameManager::instructionsChecksAvailable)(
        "AnimateBombRemovalDelay", &BombGameManager::AnimateBombRemovalDelay)("HidePopUpDelay",
                                                                              &BombGameManager::HidePopUpDelay)(
        "EndCurrentLevelDelay", &BombGameManager::EndCurrentLevelDelay)("LevelUpDelay", &BombGameManager::LevelUpDelay)(
        "defaultMusicVolume", &BombGameManager::defaultMusicVolume)("levelMap", &BombGameManager::levelMap)(
        "m_tutorialWorkshopUpgradeShowAfter", &BombGameManager::m_tutorialWorkshopUpgradeShowAfter)(
        "m_levelsCountToAnimateGameScreen", &BombGameManager::m_levelsCountToAnimateGameScreen)(
        "RateUsShowAfter", &BombGameManager::RateUsShowAfter);
  }

  // ---- IModuleHost ----------------------------------------------------------------------------------
  [[nodiscard]] GameState currentGameState() const override { return m_currentGameState; }
  [[nodiscard]] bool inGameInstructions() const override { return m_round.inGameInstructions(); }
  [[nodiscard]] Tool tool() const override { return m_tool; }
  [[nodiscard]] bool useTools() const override { return m_useTools; }
  [[nodiscard]] bool holdingModule() const override { return m_round.holdingModule(); }
  void ChangeState(GameState state) { m_currentGameState = state; }
  void SetHoldingModule(bool holding) override { HoldModule(holding); }
  [[nodiscard]] float levelTime() const override { return m_round.levelTime(); }
  void HideToolMessage() override;
  [[nodiscard]] float BombCameraView() const override;
  void ChangeBombCameraView(float view, float time) override;
  /// A module's sound by name ("wire_cut", "button", "switch", "remove", "keypad").
  void PlayModuleSound(std::string_view name) override;
  [[nodiscard]] std::weak_ptr<char> HostLife() const override { return Life().Watch(); }
  void BoxOpened(int numberOfModules) override;
  void OnModuleCompleted(ModuleClass& module) override;
  void OnModuleFailed(ModuleClass& module) override;

  void HoldModule(bool holding) { m_round.HoldModule(holding); }
  void SetTool(Tool tool) { m_tool = tool; }
  /// The HUD's tool bar: only on a level that uses tools.
  void SelectTool(Tool tool) override {
    if (m_useTools) m_tool = tool;
  }

  // ---- the level's steps (the casual variant supplies the level-specific ones) --------------------------
  virtual void SetupGame(int levelId, bool toWorkshop);
  virtual void StartGame(int levelId, bool isAnimate);
  /// Starts the bomb on the table (its clock, cards, hints); the level waits in Ready.
  void StartNextBomb(int /*bombId*/, bool resetupLevelTime) { m_round.Start(resetupLevelTime); }
  /// Puts bomb `bombIndex` of the level on the table and draws the modules to solve.
  void SetupNextBomb(int bombIndex, bool toWorkshop, bool /*resetupLevelTime*/) {
    m_round.Setup(bombIndex, toWorkshop);
  }
  virtual void SetBombPackage(int levelId);
  /// Shows the in-game screen for a level that starts.
  virtual void SetGameState(bool isAnimate, bool selectLevel);
  /// The next bomb of the level (also the replay of a lost level from its first bomb).
  void EndCurrentLevel();
  virtual void AnimateBombRemoval();
  virtual void LevelUp();
  [[nodiscard]] bool IsCanShowInterstitial() const override;
  void CompleteLevel();
  virtual void ReturnToLevelSelection();
  /// Stores "PlayerOverallProgress" and saves the profile.
  void SaveData();
  /// Reads "PlayerOverallProgress" and refills the bomb catalogue.
  void LoadData();
  /// Back to the first level (tools and tests).
  void ResetData();
  /// Restarts the level at its first bomb with the same package (the defeat's replay).
  void ReplayLevel();

  // ---- lobby and result flow ----------------------------------------------------------------------------
  /// Rebuilds the next level and either starts it or opens the map first.
  void SetLobbyState(bool toWorkshop, bool firstCall) { m_lobby.SetLobbyState(toWorkshop, firstCall); }
  /// Opens the map between levels.
  void OnClickShop() { m_lobby.OnClickShop(); }
  /// The menu's (and the map's) play action: starts the stored level.
  void OnMenuPlay() { m_lobby.OnMenuPlay(); }
  /// Leaves the result screen: flies and credits a pending reward first, then rebuilds the
  /// lobby.
  void GoToMenu(bool toWorkshop) { m_lobby.GoToMenu(toWorkshop); }
  [[nodiscard]] bool IsCanShowBonusTimeRv() const override { return m_lobby.IsCanShowBonusTimeRv(); }
  [[nodiscard]] bool IsCanGoToWorkShop() const { return m_lobby.IsCanGoToWorkShop(); }
  /// The gift numbers carried by the level's bombs, in bomb order (the variant that chooses
  /// the package knows them).
  [[nodiscard]] virtual std::vector<int> GetBombGifts() const { return {}; }
  /// The reward of the last level-up: base coins, multiplier and the try index of the next.
  [[nodiscard]] int profitSoftMoney() const { return m_reward.profitSoftMoney(); }
  [[nodiscard]] int profitMultiplier() const { return m_reward.profitMultiplier(); }
  [[nodiscard]] int profitMultiplierTryIndex() const { return m_reward.profitMultiplierTryIndex(); }
  /// The coins won on the result screen and not yet in the balance.
  [[nodiscard]] int64_t resultProfitSoftMoney() const { return m_reward.resultProfitSoftMoney(); }
  /// What the map is told about the last level.
  [[nodiscard]] bool isWinInLastGame() const { return m_lobby.isWinInLastGame(); }
  [[nodiscard]] bool isLoseInLastGame() const { return m_lobby.isLoseInLastGame(); }
  /// The catalogue, general bombs then gift bombs (refilled by LoadData).
  [[nodiscard]] const std::vector<Levels::LevelItem>& allBombsInfo() const { return m_package.allBombsInfo(); }
  /// The stored preference holding the coins of a won level until they are credited.
  static constexpr const char* kPendingRewardKey = RewardSettlement::kPendingRewardKey;
  /// Holds 0 while the rate-us prompt may still be offered.
  static constexpr const char* kRateUsAvailableKey = "is_rate_us_available";
  /// The tutorial's stage: 0 before it, 2 once the removable-part step is over or skipped.
  static constexpr const char* kTutorialKey = ITutorialHost::kTutorialKey;

  /// Closes the instruction panel (its touch area); the countdown waits for the next press.
  void CloseInstructions() { m_round.CloseInstructions(); }
  /// Reopens the panel while checks remain.
  void ReopenInstructions() { m_round.ReopenInstructions(); }

  // ---- revive --------------------------------------------------------------------------------------------
  void UseSecondChance(float extraTime) override { m_round.Revive(extraTime); }
  void RefuseSecondChance() override;

  // ---- level state ---------------------------------------------------------------------------------------
  /// The level's bombs: templates, in play order.
  [[nodiscard]] const std::vector<engine::Object*>& bombs() const { return m_bombs; }
  /// 0-based level index.
  [[nodiscard]] int currentLevel() const { return m_currentLevel; }
  void SetCurrentLevel(int level) { m_currentLevel = level; }
  /// Levels completed.
  [[nodiscard]] int playerOverallProgress() const { return m_playerOverallProgress; }
  /// The number of the level's bombs when it is set up or replayed, counted up with each
  /// defused bomb. A bomb that starts while it is 0 hands the player the hand again.
  [[nodiscard]] int currentBombAmount() const { return m_currentBombAmount; }
  [[nodiscard]] LevelSettingsConfig::SettingType CurrentSettingType() const { return m_CurrentSettingType; }
  /// The drawn order of the bomb's modules; the first modulesToSolve() entries are listed.
  [[nodiscard]] const std::vector<int>& modulesOrder() const { return m_round.modulesOrder(); }
  [[nodiscard]] int modulesToSolve() const { return m_round.modulesToSolve(); }
  /// Seconds left on the clock (negative on a bomb without countdown).
  [[nodiscard]] float timeLeft() const { return m_round.timeLeft(); }
  [[nodiscard]] bool secondChanceUsed() const { return m_secondChanceUsed; }
  /// Raised with the seconds of each time penalty.
  [[nodiscard]] engine::Event<float>& OnTimePenaltyEvent() { return m_OnTimePenaltyEvent; }

  // ---- queries ---------------------------------------------------------------------------------------------
  [[nodiscard]] bool CheckIsTutorialLevel() const override;

  // ---- ITutorialHost ----------------------------------------------------------------------------------
  [[nodiscard]] int TutorialLevelIndex() const override { return m_currentLevel; }
  [[nodiscard]] const std::vector<ModuleClass*>& TutorialModules() const override { return bombModules(); }
  [[nodiscard]] ModuleClass* FirstModuleToSolve() const override;
  void EnableAutoHint() override;
  /// The stored tutorial stage, read within its range (0 without stored preferences).
  [[nodiscard]] int StoredTutorialStep() const;
  /// The level configuration (nullptr in worlds without one).
  [[nodiscard]] const Config* config() const override { return m_Config; }
  /// Whole-level counters kept as stored preferences.
  [[nodiscard]] int CurrentLevelProgression() const;
  void SetCurrentLevelProgression(int value);
  [[nodiscard]] ProgressCounters& counters() { return *m_counters; }
  [[nodiscard]] BombInfo* currentBomb() const { return m_round.bomb(); }
  [[nodiscard]] engine::Object* currentBombObject() const { return m_round.bombObject(); }
  /// Whether the workshop is shown over the lobby (the bomb then sits shrunk on its table).
  [[nodiscard]] bool isShopShowed() const { return m_workshopScale.isShopShowed(); }
  /// The bomb's modules, in index order (null entries for modules that are gone).
  [[nodiscard]] const std::vector<ModuleClass*>& bombModules() const { return m_round.modules(); }
  [[nodiscard]] bool IsModuleSolved(const ModuleClass& module) const { return m_round.IsSolved(module); }
  [[nodiscard]] int solvedCount() const { return m_round.solvedCount(); }
  [[nodiscard]] bool isGameComplete() const { return m_isGameComplete; }
  [[nodiscard]] IGameHud* hud() const;
  /// A localised parameter of the level texts ("time_multiplier_value" …); nullopt when the
  /// name is not one of them.
  [[nodiscard]] std::optional<std::string> GetLocalizedParameter(const std::string& name) const;
  /// The translation of a text key (the keys are the English texts).
  [[nodiscard]] static std::string Localize(const std::string& key);
  /// The result screen object (scene data; tools and tests that build the scene in code).
  void SetResultFlow(engine::Ref<engine::Object> flow) { resultFlow = std::move(flow); }

  // ---- engine hooks ------------------------------------------------------------------------------------------
  void Inject(engine::Container& container) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  // ---- scene data (content fills these; DescribeFields names them) -----------------------------------------
  /// Where bombs are placed (its world position; bombs keep their template's rotation).
  engine::Ref<engine::Object> bombPosition;
  /// The in-game screen (an IGameHud component).
  engine::Ref<engine::Object> gameScreen;
  /// The revive window (an IReviveOffer component); optional.
  engine::Ref<engine::Object> reviveWindow;
  /// The result screen (an ILevelResult component); optional.
  engine::Ref<engine::Object> resultFlow;
  /// The map between levels (an ILevelMap component); optional.
  engine::Ref<engine::Object> levelMap;
  /// The camera that shows the bomb; its field of view is the close-up view.
  engine::Ref<engine::Object> m_bombCamera;
  /// The camera that shakes on mistakes and explosions.
  engine::Ref<engine::Object> mainCamera;
  /// The bomb's sounds and the music.
  engine::Ref<engine::Object> bombAudio;
  engine::Ref<engine::Object> music;
  /// Hand-hint objects, one shown at random after a while without a touch.
  std::vector<engine::Ref<engine::Object>> handHints;

  float rotationSensitivity = 0.5F;
  bool invertedRotation = false;
  bool instructionsAlwaysVisible = false;
  /// The level asks for tools (cutter, screwdriver); read through useTools().
  bool m_useTools = false;
  bool allInstructionsTogether = true;
  bool useBombsExtraTime = true;
  int instructionsChecksAvailable = 1;
  float AnimateBombRemovalDelay = 1.0F;
  float HidePopUpDelay = 1.0F;
  float EndCurrentLevelDelay = 1.0F;
  float LevelUpDelay = 1.0F;
  /// Music volume with sound on.
  float defaultMusicVolume = 0.5F;
  /// Levels below this start straight away; from it on the lobby opens the map first. The
  /// workshop's configuration will own this number; until then it is scene data.
  int m_tutorialWorkshopUpgradeShowAfter = 3;
  /// Levels below this start with the screen's entrance animation.
  int m_levelsCountToAnimateGameScreen = 6;
  /// The level (counted from 1) from which the rate-us prompt may be offered; it gates
  /// interstitials while the prompt is still available.
  int RateUsShowAfter = 2;

  // ---- for the variant ----------------------------------------------------------------------------------------
  void SetSettingType(LevelSettingsConfig::SettingType type) { m_CurrentSettingType = type; }
  void SetBombs(std::vector<engine::Object*> bombs) { m_bombs = std::move(bombs); }
  void SetCurrentBombAmount(int amount) { m_currentBombAmount = amount; }
  void IncreasePlayerOverallProgress() {
    m_playerOverallProgress = RewardSettlement::NextProgress(m_playerOverallProgress);
  }
  void MarkGameComplete() { m_isGameComplete = true; }
  /// The next bomb to start is the level's first (its bonus time may show).
  void MarkFirstSublevel() { m_isFirstSublevel = true; }
  /// A level has been started (the banner may show once loading is done).
  void MarkGameStarted() { m_IsGameSate = true; }
  /// Whether `levelId` (0-based) lies past the configured levels.
  [[nodiscard]] bool IsPastConfiguredLevels(int levelId) const { return m_package.IsPastConfiguredLevels(levelId); }

  [[nodiscard]] LevelFeedback& feedback() { return m_feedback; }
  [[nodiscard]] RewardSettlement& reward() { return m_reward; }
  [[nodiscard]] LobbyFlow& lobby() { return m_lobby; }
  [[nodiscard]] BombPackageSource& packageSource() { return m_package; }
  [[nodiscard]] const BombPackageSource& packageSource() const { return m_package; }

  void StopHintTimer();
  void ShowBanner() { m_lobby.ShowBanner(); }
  void ShowNotification(const std::string& text, float seconds);
  void SetCoinsPanelVisible(bool visible);
  void SendEvent(const std::string& name, const nlohmann::ordered_json& params);

  /// The component T on a scene reference, or nullptr.
  template <typename T>
  static T* ComponentOn(const engine::Ref<engine::Object>& object) {
    engine::Object* o = object.get();
    return o ? o->GetComponent<T>() : nullptr;
  }

  [[nodiscard]] IInstructionPanel* instructions() const;
  [[nodiscard]] IProgressBar* progressBar() const;
  [[nodiscard]] IReviveOffer* reviveOffer() const;
  [[nodiscard]] ILevelResult* levelResult() const;
  [[nodiscard]] ILevelMap* map() const;

  // Services.
  User* m_user = nullptr;
  engine::PlayerPrefs* m_prefs = nullptr;
  engine::ContentLibrary* m_content = nullptr;
  engine::Device* m_device = nullptr;
  LocalizationTable* m_localization = nullptr;
  UIManager* m_ui = nullptr;
  std::shared_ptr<SaveUserCommand> m_saveUser;
  std::unique_ptr<ProgressCounters> m_counters;
  const Config* m_Config = nullptr;
  const LevelsConfig* m_LevelsConfig = nullptr;
  const LevelsTimersConfig* m_LevelsTimersConfig = nullptr;
  const LevelSettingsConfig* m_LevelSettingsConfig = nullptr;
  const LevelSoftMoneyProfit* m_LevelSoftMoneyProfit = nullptr;
  const LevelMultipliers* m_LevelMultipliers = nullptr;
  const Levels* m_levelsConfig = nullptr;
  const OmbrixAdsConfig* m_adsConfig = nullptr;
  int m_showInterAfterSubLevel = 2;

 private:
  // The round and the lobby flow run the controller's steps and read its state.
  friend class BombRound;
  friend class LobbyFlow;

  /// One step of the countdown (a frame of Play).
  void CountdownStep();
  void GameOver();
  /// Destroys the bomb being played and clears the cards.
  void DestroyBomb() { m_round.Destroy(); }
  void StartHintTimer(float delay);
  /// Ready → Play on a press; unless `pressReachesModules` is false, the modules see that
  /// press already.
  void StartPlay(bool pressReachesModules = true);
  void TurnStep();
  void SubscribePenaltyDisplay();
  engine::Routine DestroyBombAfter(float seconds);

  /// Draws of the module choice, the package of a level without its own entry, the hints
  /// and the shake (seeded from the world's generator).
  engine::Random m_random;

  // ---- level state ----
  /// Read through currentGameState(); changed only by the steps.
  GameState m_currentGameState = GameState::Menu;
  std::vector<engine::Object*> m_bombs;
  int m_currentLevel = 0;
  int m_playerOverallProgress = 0;
  int m_currentBombAmount = 0;
  LevelSettingsConfig::SettingType m_CurrentSettingType = LevelSettingsConfig::SettingType::Default;
  bool m_secondChanceUsed = false;
  bool m_skipFrame = false;
  bool m_isFirstSublevel = true;
  bool m_isGameComplete = false;
  bool m_IsGameSate = false;
  Tool m_tool = Tool::Hand;
  engine::Event<float> m_OnTimePenaltyEvent;
  /// Drag turning keeps the pointer of the previous frame.
  BombTurning m_turning;
  /// CurrentLevelProgression when no preferences are available (tools and tests).
  int m_progressionWithoutPrefs = 0;
  /// Makes the game scene active once it has loaded.
  engine::EventToken m_sceneLoadedToken = 0;

  // ---- members ----
  BombRound m_round;
  LevelFeedback m_feedback;
  RewardSettlement m_reward;
  LobbyWorkshopScale m_workshopScale;
  LobbyFlow m_lobby;
  BombPackageSource m_package;
};

}  // namespace game
