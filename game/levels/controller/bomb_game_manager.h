#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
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
#include "game/levels/input/bomb_turning.h"
#include "game/modules/base/game_state.h"
#include "game/modules/base/i_module_host.h"
#include "game/modules/base/tool.h"

namespace engine {
class AudioSource;
class Camera;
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
/// bomb explodes for good. For each bomb it builds the bomb, draws which modules must be
/// solved (and the order the instruction cards list them in), waits for the player's first
/// press, counts down, judges every completion report, charges penalties, offers a revive
/// when the time runs out, and moves on to the next bomb or to the level-up.
///
/// Per bomb: SetupNextBomb → StartNextBomb (Ready, cards shown) → first press (Play) →
/// all listed modules accepted (Transition) → CompleteLevel → AnimateBombRemoval → the next
/// bomb (EndCurrentLevel) or LevelUp. When the clock reaches zero: TimeOver
/// (ExtraEventTimeOut, revive offer) → UseSecondChance (Ready) or RefuseSecondChance →
/// GameOver (Transition). The level-specific steps (the package of bombs, the start of a
/// level, the removal between bombs, the level-up) belong to the casual variant.
///
/// Departures from the plain rules, each deliberate:
/// - A completion report that arrives outside Play (a held button released after the
///   time-out, a drawn wire finishing its animation) is held and judged when Play resumes,
///   because the module has already marked itself completed and would otherwise never be
///   accepted; held reports are dropped when the bomb is torn down.
/// - Granting a revive cancels the pending "hide the bomb one second after the time-out".
/// - A bomb template without modules is logged as an error and counts as solved at once.
/// - The timer highlight compares level numbers from 1 with currentLevel + 1.
/// - Without a revive window in the scene the time-out goes straight to game over; without
///   a result flow a lost level restarts and a won level moves on to the next one.
class BombGameManager : public engine::Component, public IModuleHost {
  DEFUSE_COMPONENT(BombGameManager)

 public:
  /// The controller of the running game scene (nullptr when none exists).
  static BombGameManager* instance;

  BombGameManager();
  ~BombGameManager() override;

  // ---- scene data ------------------------------------------------------------------------------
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

  // ---- level state -------------------------------------------------------------------------------
  /// Read through currentGameState(); changed only by the steps below.
  GameState m_currentGameState = GameState::Menu;
  /// The level's bombs: templates, in play order.
  std::vector<engine::Object*> bombs;
  /// 0-based level index; levels completed.
  int currentLevel = 0;
  int playerOverallProgress = 0;
  int currentBombAmount = 0;
  LevelSettingsConfig::SettingType CurrentSettingType = LevelSettingsConfig::SettingType::Default;
  /// Indices (into the bomb's module list) in the order the cards list them; the first
  /// modulesToSolve entries must be solved.
  std::vector<int> modulesOrder;
  int modulesToSolve = 0;
  /// The bomb's countdown (-1 when it has none); read through levelTime().
  float m_levelTime = -1.0F;
  float m_TimeLeft = -1.0F;
  float previousSecond = 0.0F;
  bool secondChanceUsed = false;
  bool skipFrame = false;
  bool m_isFirstSublevel = true;
  bool IsHintEnabled = true;
  bool m_inGameInstructions = false;
  bool m_isGameComplete = false;
  bool IsGameSate = false;
  int currentInstructionsChecksAvailable = 1;
  Tool m_tool = Tool::Hand;
  /// Raised with the seconds of each time penalty.
  engine::Event<float> OnTimePenaltyEvent;

  // ---- IModuleHost ----------------------------------------------------------------------------------
  [[nodiscard]] GameState currentGameState() const override { return m_currentGameState; }
  [[nodiscard]] bool inGameInstructions() const override { return m_inGameInstructions; }
  [[nodiscard]] Tool tool() const override { return m_tool; }
  [[nodiscard]] bool useTools() const override { return m_useTools; }
  [[nodiscard]] bool holdingModule() const override { return m_holdingModule; }
  void ChangeState(GameState state) { m_currentGameState = state; }
  void SetHoldingModule(bool holding) override { HoldModule(holding); }
  [[nodiscard]] float levelTime() const override { return m_levelTime; }
  void HideToolMessage() override;
  [[nodiscard]] float BombCameraView() const override;
  void ChangeBombCameraView(float view, float time) override;
  void PlayModuleSound(std::string_view name) override;
  void BoxOpened(int numberOfModules) override;
  void OnModuleCompleted(ModuleClass& module) override;
  void OnModuleFailed(ModuleClass& module) override;

  void HoldModule(bool holding) { m_holdingModule = holding; }
  void SetTool(Tool tool) { m_tool = tool; }

  // ---- the level's steps (the casual variant supplies the level-specific ones) --------------------------
  virtual void SetupGame(int levelId, bool toWorkshop);
  virtual void StartGame(int levelId, bool isAnimate);
  void StartNextBomb(int bombId, bool resetupLevelTime);
  void SetupNextBomb(int bombIndex, bool toWorkshop, bool resetupLevelTime);
  virtual void SetBombPackage(int levelId);
  /// Shows the in-game screen for a level that starts.
  virtual void SetGameState(bool isAnimate, bool selectLevel);
  /// The next bomb of the level (also the replay of a lost level from its first bomb).
  void EndCurrentLevel();
  virtual void AnimateBombRemoval();
  virtual void LevelUp();
  [[nodiscard]] virtual bool IsCanShowInterstitial() const;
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
  void SetLobbyState(bool toWorkshop, bool firstCall);
  /// Opens the map between levels.
  void OnClickShop();
  /// The menu's (and the map's) play action: starts the stored level.
  void OnMenuPlay();
  /// Leaves the result screen: flies and credits a pending reward first, then rebuilds the
  /// lobby.
  void GoToMenu(bool toWorkshop);
  [[nodiscard]] bool IsCanShowBonusTimeRv() const;
  [[nodiscard]] bool IsCanGoToWorkShop() const;
  /// The gift numbers carried by the level's bombs, in bomb order (the variant that chooses
  /// the package knows them).
  [[nodiscard]] virtual std::vector<int> GetBombGifts() const { return {}; }
  /// The coins won on the result screen and not yet in the balance.
  [[nodiscard]] int resultProfitSoftMoney() const { return m_ResultProfitSoftMoney; }
  /// What the map is told about the last level.
  [[nodiscard]] bool isWinInLastGame() const { return m_isWinInLastGame; }
  [[nodiscard]] bool isLoseInLastGame() const { return m_isLoseInLastGame; }
  /// The catalogue, general bombs then gift bombs (refilled by LoadData).
  [[nodiscard]] const std::vector<Levels::LevelItem>& allBombsInfo() const { return m_allBombsInfo; }
  /// The stored preference holding the coins of a won level until they are credited.
  static constexpr const char* kPlayerOverallProgressKey = "PlayerOverallProgress";
  static constexpr const char* kPendingRewardKey = "PendingLevelReward";
  /// Holds 0 while the rate-us prompt may still be offered.
  static constexpr const char* kRateUsAvailableKey = "is_rate_us_available";

  /// Closes the instruction panel (its touch area); the countdown waits for the next press.
  void CloseInstructions();
  /// Reopens the panel while checks remain.
  void ReopenInstructions();

  // ---- revive --------------------------------------------------------------------------------------------
  void UseSecondChance(float extraTime);
  void RefuseSecondChance();

  // ---- queries ---------------------------------------------------------------------------------------------
  [[nodiscard]] bool CheckIsTutorialLevel() const;
  /// The level configuration (nullptr in worlds without one).
  [[nodiscard]] const Config* config() const { return m_Config; }
  /// Whole-level counters kept as stored preferences.
  [[nodiscard]] int CurrentLevelProgression() const;
  void SetCurrentLevelProgression(int value);
  [[nodiscard]] ProgressCounters& counters() { return *m_counters; }
  [[nodiscard]] BombInfo* currentBomb() const;
  [[nodiscard]] engine::Object* currentBombObject() const { return m_currentBombObject.get(); }
  /// The bomb's modules, in index order (null entries for modules that are gone).
  [[nodiscard]] const std::vector<ModuleClass*>& bombModules() const { return m_ModulesToSolve; }
  [[nodiscard]] bool IsModuleSolved(const ModuleClass& module) const;
  [[nodiscard]] int solvedCount() const { return static_cast<int>(m_ModulesSolvedHashSet.size()); }
  [[nodiscard]] bool isGameComplete() const { return m_isGameComplete; }
  [[nodiscard]] IGameHud* hud() const;
  /// A localised parameter of the level texts ("time_multiplier_value" …); nullopt when the
  /// name is not one of them.
  [[nodiscard]] std::optional<std::string> GetLocalizedParameter(const std::string& name) const;
  /// The translation of a text key (the keys are the English texts).
  [[nodiscard]] static std::string Localize(const std::string& key);

  // ---- engine hooks ------------------------------------------------------------------------------------------
  void Inject(engine::Container& container) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  /// One step of the countdown (a frame of Play).
  void CountdownStep();
  void TimeEndCheck();
  void FailedStep();
  void TimeOver();
  void GameOver();
  /// Destroys the bomb being played and clears the cards.
  void DestroyBomb();
  void StartHintTimer(float delay);
  void StopHintTimer();
  void Vibrate(int milliseconds);
  void PlayClip(const std::string& clip);
  /// Music at `share` of its default volume; silent while the player has sound off.
  void SetMusicVolume(float share);
  void ShowBanner();
  void ShowNotification(const std::string& text, float seconds);
  void SetCoinsPanelVisible(bool visible);
  /// The bomb template at `path`, or nullptr (logged).
  engine::Object* LoadBombTemplate(const std::string& path);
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

  /// Opens the result screen on a victory with the reward just computed, binding its buttons.
  void ShowVictoryResult(int completedLevel, bool isSuperMultiplier, const std::vector<int>& bombGifts);
  /// Opens the result screen on a defeat, binding replay and menu.
  void ShowDefeatResult();
  /// Stores the progress and the pending reward in one write.
  void SaveProgressWithPendingReward();
  /// Shows the banner once the loading screen is gone, if a level has been started by then.
  void SubscribeBannerToLoading();
  /// Whether `levelId` (0-based) lies past the configured levels: the game is complete there
  /// and packages are drawn at random.
  [[nodiscard]] bool IsPastConfiguredLevels(int levelId) const;
  /// Credits a reward that a previous run stored as pending and never credited.
  void CreditStoredReward();
  std::vector<Levels::LevelItem> m_allBombsInfo;

  // Services.
  User* m_user = nullptr;
  engine::PlayerPrefs* m_prefs = nullptr;
  engine::ContentLibrary* m_content = nullptr;
  engine::Device* m_device = nullptr;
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

  mutable engine::Random m_random;
  int m_ProfitSoftMoney = 0;
  int m_ResultProfitSoftMoney = 0;
  int m_ProfitMultiplier = 1;
  int m_ProfitMultiplierTryIndex = 0;
  bool m_isWinInLastGame = false;
  bool m_isLoseInLastGame = false;
  /// False from a level-up until the player's first choice on the victory panel.
  bool m_rewardSettled = true;

 private:
  void SetupModulesOrder(const BombInfo& bomb);
  void BindVictoryButtons();
  void UnbindResultButtons();
  void OnMultiplierClicked();
  void OnNoThanksClicked();
  /// The first choice on the victory panel fixes the amount; later ones are ignored.
  void SettleReward(int amount);
  /// Adds the pending coins to the balance, clearing the stored pending reward in the same
  /// write. Nothing happens when nothing is pending.
  void CreditResultProfit();
  void HideWorkshop();
  void ShowAppLaunchInterstitial();
  void CancelAppLaunchWait();
  void UnsubscribeFromLoading();
  /// Flies the pending coins; the first coin credits them, the last returns to the lobby.
  void FlyResultProfit(ILevelResult& result, bool toWorkshop);
  /// `writes` as one stored transaction (plain writes without stored preferences).
  void WriteTogether(const std::function<void()>& writes);
  engine::Routine MenuRoutine(float delay, bool toWorkshop);
  void StartMenuRoutine(float delay, bool toWorkshop);
  void BuildInstructions();
  void JudgeCompletion(ModuleClass& module);
  void JudgeHeldReports();
  void StartPlay();
  void TurnStep();
  void CompleteBomb();
  void SubscribePenaltyDisplay();
  engine::Routine CompleteBombAfter(float seconds);
  engine::Routine HideBombAfterTimeOut();
  engine::Routine HideOverlayAfter(float seconds);
  engine::Routine DestroyBombAfter(float seconds);
  engine::Routine HintTimer(float delay);

  engine::Ref<engine::Object> m_currentBombObject;
  /// Drag turning keeps the pointer of the previous frame.
  BombTurning m_turning;
  std::vector<ModuleClass*> m_ModulesToSolve;
  std::unordered_set<const ModuleClass*> m_ModulesSolvedHashSet;
  /// Completion reports received outside Play, judged when Play resumes.
  std::vector<engine::Ref<engine::Object>> m_heldReports;
  bool m_holdingModule = false;
  double m_lastTouchTime = 0.0;
  engine::RoutineHandle m_hintTimer;
  engine::RoutineHandle m_timeOverHide;
  /// CurrentLevelProgression when no preferences are available (tools and tests).
  int m_progressionWithoutPrefs = 0;
  engine::RoutineHandle m_menuRoutine;
  engine::EventToken m_interReadyToken = 0;
  engine::EventToken m_loadCompleteToken = 0;
};

}  // namespace game
