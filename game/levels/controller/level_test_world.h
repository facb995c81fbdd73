#pragma once
// Test helper: a headless level over a small content directory written by the test — a
// scene with the casual controller, a camera, a recording HUD and revive window, and bomb
// templates made of tap-to-solve test modules — played through the harness.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/physics/physics_world.h"
#include "engine/reactive/signal_bus.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/harness.h"
#include "engine/testing/temp_dir.h"
#include "game/app/commands/commands_installer.h"
#include "game/app/profile/coins_currency.h"
#include "game/app/profile/profile_installer.h"
#include "game/app/profile/user.h"
#include "game/app/ui/string_utils.h"
#include "game/levels/config/config.h"
#include "game/levels/config/level_multipliers.h"
#include "game/levels/config/level_settings_config.h"
#include "game/levels/config/level_soft_money_profit.h"
#include "game/levels/config/levels.h"
#include "game/levels/config/levels_config.h"
#include "game/levels/config/levels_timers_config.h"
#include "game/levels/controller/bomb_game_manager_casual.h"
#include "game/levels/controller/i_game_hud.h"
#include "game/levels/controller/i_instruction_panel.h"
#include "game/levels/controller/i_level_map.h"
#include "game/levels/controller/i_level_result.h"
#include "game/modules/base/i_crate_event.h"
#include "game/levels/controller/i_progress_bar.h"
#include "game/levels/controller/i_revive_offer.h"
#include "game/modules/base/module_class.h"

namespace game::testing {

/// A module solved by one tap on itself.
class TapToSolveModule : public ModuleClass {
  DEFUSE_COMPONENT(TapToSolveModule)

 public:
  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
  }
  void Awake() override {
    ModuleClass::Awake();
    if (interactableObjects.empty()) interactableObjects.emplace_back(&object());
  }
  void GameOver() override {
    ++gameOvers;
    ++gameOversEverywhere;
  }
  void Interact(engine::Object& hit) override {
    ModuleClass::Interact(hit);
    CompletedModule();
  }
  /// How often the module was told the game is over.
  int gameOvers = 0;
  /// The same over every module of the process (readable once the modules are gone).
  static inline int gameOversEverywhere = 0;
};

/// The HUD, the instruction panel and the progress bar in one, recording what it is told.
class RecordingHud : public engine::Component, public IGameHud, public IInstructionPanel, public IProgressBar {
  DEFUSE_COMPONENT(RecordingHud)

 public:
  template <typename T>
  static void DescribeFields(T& /*t*/) {}

  // IGameHud
  void SetScreen(std::function<void()> onInstructionsClick, bool /*animate*/, bool selectTimer) override {
    closeInstructions = std::move(onInstructionsClick);
    timerHighlighted = selectTimer;
    screenShown = true;
  }
  void DisableScreen(bool /*animate*/) override { screenShown = false; }
  void InitializeScreen(LevelSettingsConfig::SettingType setting) override { this->setting = setting; }
  void SetMainGameWindowVisible(bool visible) override { mainWindow = visible; }
  void SetClockTime(float seconds) override { clock = StringUtils::ToClockText(seconds); }
  void SetClockVisible(bool visible) override { clockVisible = visible; }
  void SetClockTrigger(std::string_view trigger) override { clockTriggers.emplace_back(trigger); }
  void ResetClockTrigger(std::string_view /*trigger*/) override {}
  void ShowPenaltyTime(float penaltySeconds) override { penalties.push_back(penaltySeconds); }
  void ShowBonusTime(float /*fromSeconds*/, float toSeconds) override { clock = StringUtils::ToClockText(toSeconds); }
  [[nodiscard]] IInstructionPanel* Instructions() override { return this; }
  void SetInstructionStepsVisible(bool /*visible*/) override {}
  void SetReopenInstructionsAction(std::function<void()> onClick) override { reopen = std::move(onClick); }
  void SetReopenButtonVisible(bool /*visible*/) override {}
  void SetReopenChecks(int checksLeft) override { checks = checksLeft; }
  [[nodiscard]] IProgressBar* LevelMap() override { return this; }
  void SetLevelMapVisible(bool /*visible*/) override {}
  void SetTipText(const std::string& /*text*/) override {}
  void SetExtraInstruction(const std::string& /*text*/, bool /*visible*/) override {}
  void SetDefusedPopupVisible(bool /*visible*/) override {}
  void SetGameOverCaption(const std::string& text) override { gameOverCaption = text; }
  void SetGameOverOverlayVisible(bool visible) override { gameOverOverlay = visible; }

  // IInstructionPanel
  void ResetInstructionsCounter() override { cards.clear(); }
  void AddStepCard(ModuleClass* module, int /*order*/) override {
    InstructionCardState card;
    card.number = static_cast<int>(cards.size()) + 1;
    card.kind = module ? module->moduleType : ModuleType::Screws;
    card.text = module ? module->object().name : "";
    cards.push_back(card);
  }
  void ClearInstructions() override { cards.clear(); }
  void HideNextSteps(int /*stepToShow*/) override {}
  void ToggleShowInstructionSteps(bool show, bool /*animate*/, float /*delay*/) override { stepsShown = show; }
  void ShowInstructionCheckMark(int completedModule, bool /*isSameStep*/) override {
    if (completedModule >= 0 && completedModule < static_cast<int>(cards.size())) {
      cards[static_cast<size_t>(completedModule)].checked = true;
    }
  }
  void InstructionAfterOpening(int /*modules*/) override {}
  void AddCrateCard(ICrateEvent& crate) override {
    if (crate.usedInstructions()) return;
    crate.SetUsedInstructions(true);
    InstructionCardState card;
    card.number = static_cast<int>(cards.size()) + 1;
    card.crate = true;
    cards.push_back(card);
  }
  void ShowOpenCrateInstructions() override { crateCardsShown = true; }
  void ShowNormalInstructions() override {
    crateCardsShown = false;
    stepsShown = true;
  }
  void SetPanelVisible(bool visible) override { panelVisible = visible; }
  [[nodiscard]] bool IsPanelVisible() const override { return panelVisible; }
  void SetTouchScreenReleased(std::function<void()> action) override { closeInstructions = std::move(action); }
  [[nodiscard]] std::vector<InstructionCardState> Cards() const override { return cards; }

  // IProgressBar
  void SetupRankBar(int nSegments, int pRank) override {
    segments = nSegments;
    rank = pRank;
  }
  void SetSegmentColor(int progress) override { defused = progress; }
  void ResetAllSublevels() override {}
  void SetSlider(float value) override { slider = value; }
  [[nodiscard]] float Slider() const override { return slider; }

  std::function<void()> closeInstructions;
  std::function<void()> reopen;
  bool screenShown = false;
  bool timerHighlighted = false;
  bool mainWindow = false;
  bool clockVisible = false;
  bool panelVisible = false;
  bool gameOverOverlay = false;
  bool stepsShown = true;
  bool crateCardsShown = false;
  std::string clock;
  std::string gameOverCaption;
  std::vector<std::string> clockTriggers;
  std::vector<float> penalties;
  std::vector<InstructionCardState> cards;
  int checks = -1;
  int segments = 0;
  int rank = -1;
  int defused = 0;
  float slider = 0.0F;
  LevelSettingsConfig::SettingType setting = LevelSettingsConfig::SettingType::Default;
};

/// A revive window that only records that it was opened.
class RecordingRevive : public engine::Component, public IReviveOffer {
  DEFUSE_COMPONENT(RecordingRevive)

 public:
  template <typename T>
  static void DescribeFields(T& /*t*/) {}
  void ShowRevive(float /*timerSeconds*/, float bonusSeconds, float /*noThanksDelay*/,
                  const std::string& placement) override {
    shown = true;
    ++timesShown;
    bonus = bonusSeconds;
    this->placement = placement;
  }
  void HideRevive() override { shown = false; }
  [[nodiscard]] bool IsReviveShown() const override { return shown; }
  bool shown = false;
  int timesShown = 0;
  float bonus = 0.0F;
  std::string placement;
};

/// A result screen that records what it is shown and holds the coin flight until the test
/// lands it (`LandFirstCoin`, `LandLastCoin`).
class RecordingResult : public engine::Component, public ILevelResult {
  DEFUSE_COMPONENT(RecordingResult)

 public:
  template <typename T>
  static void DescribeFields(T& /*t*/) {}
  struct Shown {
    int level = 0;
    bool victory = false;
    double profit = 0.0;
    int multiplier = 0;
    bool super = false;
  };
  void Setup(int completedLevel, bool isVictory, double softMoneyProfit, int softMoneyMultiplier,
             bool isSuperMultiplier, bool /*canShowFortuneWheel*/, const std::vector<int>& /*bombsGifts*/) override {
    shown.push_back({completedLevel, isVictory, softMoneyProfit, softMoneyMultiplier, isSuperMultiplier});
    open = true;
  }
  void AnimateApplyProfit(Action onFirstItemFinished, Action onLastItemFinished) override {
    ++flights;
    first = std::move(onFirstItemFinished);
    last = std::move(onLastItemFinished);
  }
  void LandFirstCoin() {
    if (Action a = std::exchange(first, nullptr)) a();
  }
  void LandLastCoin() {
    if (Action a = std::exchange(last, nullptr)) a();
  }
  void HideButtons() override { ++buttonHides; }
  void Hide() override { open = false; }
  void SwitchButtonsToDefaultState() override {}
  engine::Event<>& ToMenuButtonClicked() override { return menu; }
  engine::Event<>& MultiplierAdClicked() override { return multiplier; }
  engine::Event<>& MultiplierAdNoThanksClicked() override { return noThanks; }
  engine::Event<>& ToReplayButtonClicked() override { return replay; }

  std::vector<Shown> shown;
  bool open = false;
  int flights = 0;
  int buttonHides = 0;
  Action first, last;
  engine::Event<> menu, multiplier, noThanks, replay;
};

/// A map that records being opened and plays when told to.
class RecordingMap : public engine::Component, public ILevelMap {
  DEFUSE_COMPONENT(RecordingMap)

 public:
  template <typename T>
  static void DescribeFields(T& /*t*/) {}
  void ShowMap(bool isWin, bool isLose, std::function<void()> onPlay) override {
    shown = true;
    ++timesShown;
    lastWin = isWin;
    lastLose = isLose;
    play = std::move(onPlay);
  }
  void HideMap() override { shown = false; }
  [[nodiscard]] bool IsMapShown() const override { return shown; }
  void Play() {
    if (auto a = std::exchange(play, nullptr)) a();
  }
  bool shown = false;
  int timesShown = 0;
  bool lastWin = false;
  bool lastLose = false;
  std::function<void()> play;
};

/// The level world. Bombs are written with WriteBomb; the scene "Level" is written by
/// WriteScene; configuration objects are bound as plain objects the test may change before
/// Load().
class LevelTestWorld {
 public:
  explicit LevelTestWorld(const std::string& prefix)
      : m_temp(prefix), m_dir(MakeDir(m_temp.path())), harness(m_dir / "content") {
    prefs = engine::PlayerPrefs::Open((m_dir / "data").string()).prefs;
    engine::World& w = harness.world();
    w.AddSystem(std::make_unique<engine::PhysicsWorld>());
    container.BindSingle<engine::World>(w);
    container.BindSingle<engine::PlayerPrefs>(*prefs);
    container.BindSingle<engine::ContentLibrary>(harness.content());
    container.BindSingle<engine::SignalBus>(std::make_shared<engine::SignalBus>());
    CommandsInstaller commands;
    container.Install(commands);
    ProfileInstaller profile;
    container.Install(profile);
    container.Resolve<User>().SetWorld(&w);
    container.BindSingle<Config>(config);
    container.BindSingle<LevelsConfig>(levels);
    container.BindSingle<LevelsTimersConfig>(timers);
    container.BindSingle<LevelSettingsConfig>(settings);
    container.BindSingle<LevelSoftMoneyProfit>(profit);
    container.BindSingle<LevelMultipliers>(multipliers);
    container.BindSingle<Levels>(catalogue);
    w.SetContainer(&container);
    // Past the tutorial unless a test says otherwise.
    prefs->SetInt("tutorial", 3);
  }
  ~LevelTestWorld() {
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }
  LevelTestWorld(const LevelTestWorld&) = delete;
  LevelTestWorld& operator=(const LevelTestWorld&) = delete;

  /// A bomb template "bombs/general/bomb_<number>" (gift path for numbers ≥ 1000) with
  /// `moduleCount` tap-to-solve modules in a row, and the given BombInfo fields.
  void WriteBomb(int number, int moduleCount, const std::string& bombInfoFields = R"("modulesToSolve": 1)") const {
    const bool gift = number >= Levels::kFirstGiftId;
    const std::string path = gift ? Levels::GiftBombPath(number) : Levels::GeneralBombPath(number);
    std::string modules;
    std::string children;
    for (int i = 0; i < moduleCount; ++i) {
      const std::string name = "M" + std::to_string(i);
      const float x = (static_cast<float>(i) - static_cast<float>(moduleCount - 1) / 2.0F) * 0.5F;
      modules += (i ? ", " : "") + std::string("\"#") + name + "\"";
      children += std::string(i ? ",\n" : "") + R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
                  R"(, 0, 0], "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.4]},
                    {"type": "TapToSolveModule", "moduleType": "Button"}]})";
    }
    Write(path + ".json", R"({"name": "bomb_)" + std::to_string(number) +
                              R"(", "components": [{"type": "BombInfo", "m_SublevelIndex": )" + std::to_string(number) +
                              R"(, "modules": [)" + modules + "], " + bombInfoFields + R"(}],
                "children": [)" +
                              children + "]}");
  }

  /// Bomb `number` of the catalogue written as it is given (a bomb WriteBomb cannot make).
  void WriteBombFile(int number, const std::string& text) const {
    Write((number >= Levels::kFirstGiftId ? Levels::GiftBombPath(number) : Levels::GeneralBombPath(number)) + ".json",
          text);
  }

  /// The level scene (two hand hints "Hint0" and "Hint1"); `withRevive` adds the revive
  /// window, `withResult` the result screen "Result" and the map "Map".
  void WriteScene(bool withRevive = true, bool withResult = false) const {
    Write("scenes/Level.json", std::string(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -4],
       "components": [{"type": "Camera", "fieldOfView": 50}]},
      {"name": "BombPosition"},
      {"name": "Hud", "components": [{"type": "RecordingHud"}]},
      {"name": "Revive", "components": [{"type": "RecordingRevive"}]},
      {"name": "Result", "components": [{"type": "RecordingResult"}]},
      {"name": "Map", "components": [{"type": "RecordingMap"}]},
      {"name": "Hint0", "active": false}, {"name": "Hint1", "active": false},
      {"name": "Controller", "components": [{"type": "BombGameManagerCasual", "bombPosition": "#BombPosition",
        "gameScreen": "#Hud", "mainCamera": "#Main Camera", "handHints": ["#Hint0", "#Hint1"])") +
                                   (withRevive ? R"(, "reviveWindow": "#Revive")" : "") +
                                   (withResult ? R"(, "resultFlow": "#Result", "levelMap": "#Map")" : "") + "}]}]}");
  }

  void Load() { harness.LoadScene("Level"); }

  [[nodiscard]] BombGameManagerCasual& controller() { return *harness.Get<BombGameManagerCasual>("Controller"); }
  [[nodiscard]] RecordingHud& hud() { return *harness.Get<RecordingHud>("Hud"); }
  [[nodiscard]] RecordingRevive& revive() { return *harness.Get<RecordingRevive>("Revive"); }
  [[nodiscard]] RecordingResult& result() { return *harness.Get<RecordingResult>("Result"); }
  [[nodiscard]] RecordingMap& map() { return *harness.Get<RecordingMap>("Map"); }
  /// The profile's coin balance.
  [[nodiscard]] double coins() {
    auto item = user().GetItem(CoinsCurrency::kId);
    return item ? item->Value() : 0.0;
  }
  [[nodiscard]] User& user() { return container.Resolve<User>(); }
  /// How many hand hints are showing.
  [[nodiscard]] int hintsShown() const {
    return static_cast<int>(harness.Find("Hint0")->activeSelf()) +
           static_cast<int>(harness.Find("Hint1")->activeSelf());
  }

  /// The live module at `index` of the current bomb.
  [[nodiscard]] ModuleClass& module(int index) { return *controller().bombModules().at(static_cast<size_t>(index)); }
  /// Index of the module listed on card `position`.
  [[nodiscard]] int listed(int position) { return controller().modulesOrder().at(static_cast<size_t>(position)); }
  /// Modules of the current bomb that no card lists.
  [[nodiscard]] std::vector<int> decoys() {
    std::vector<int> out;
    const auto& order = controller().modulesOrder();
    for (int i = 0; i < static_cast<int>(controller().bombModules().size()); ++i) {
      const auto end = order.begin() + controller().modulesToSolve();
      if (std::find(order.begin(), end, i) == end) out.push_back(i);
    }
    return out;
  }

  /// Closes the instruction panel the way a player does (a release on its touch area).
  void CloseInstructions() {
    hud().closeInstructions();
    harness.Tick();
  }
  /// Taps module `index` of the current bomb where the camera sees it.
  bool TapModule(int index) { return harness.TapObject(module(index).object().Path()); }
  /// A press and release on empty space (starts play without touching a module).
  void TapEmpty() { harness.TapAt({5.0F, 5.0F}); }

  std::unique_ptr<engine::PlayerPrefs> prefs;
  engine::Container container;
  std::shared_ptr<Config> config = std::make_shared<Config>();
  std::shared_ptr<LevelsConfig> levels = std::make_shared<LevelsConfig>();
  std::shared_ptr<LevelsTimersConfig> timers = std::make_shared<LevelsTimersConfig>();
  std::shared_ptr<LevelSettingsConfig> settings = std::make_shared<LevelSettingsConfig>();
  std::shared_ptr<LevelSoftMoneyProfit> profit = std::make_shared<LevelSoftMoneyProfit>();
  std::shared_ptr<LevelMultipliers> multipliers = std::make_shared<LevelMultipliers>();
  std::shared_ptr<Levels> catalogue = std::make_shared<Levels>();

 private:
  static std::filesystem::path MakeDir(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "content" / "scenes");
    std::filesystem::create_directories(dir / "content" / "bombs" / "general");
    std::filesystem::create_directories(dir / "content" / "bombs" / "gifts");
    return dir;
  }
  void Write(const std::string& path, const std::string& text) const {
    std::ofstream(m_dir / "content" / path) << text;
  }

  engine::testing::TempDir m_temp;
  std::filesystem::path m_dir;

 public:
  engine::testing::Harness harness;
};

}  // namespace game::testing
