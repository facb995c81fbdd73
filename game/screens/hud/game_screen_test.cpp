/*
 * Spawns the HUD from content, drives GameScreen through its public calls and reads back texts,
 * colours, animator states and widget positions. The fixture replaces the instruction panel with a
 * recording fake and hands the screen its own table of looks. Texts and active flags change within
 * the call, while animators and routines need the world to be ticked, so many checks come after a
 * number of frames or seconds. The layout tests reuse the fixture at several window sizes.
 */
#include "game/screens/hud/game_screen.h"

#include <gtest/gtest.h>

#include <set>

#include "game/levels/controller/i_instruction_panel.h"
#include "game/screens/hud/bonus_time_text_event_listener.h"
#include "game/screens/hud/hud_test_world.h"
#include "game/screens/hud/map_settings_info_config.h"
#include "game/screens/hud/progression_bar_ui_helper.h"

namespace game {
namespace {

using Setting = LevelSettingsConfig::SettingType;

/// Stands in for the instruction panel: remembers the touch-area action and step toggles.
class FakeInstructionPanel : public engine::Component, public IInstructionPanel {
  DEFUSE_COMPONENT(FakeInstructionPanel)
 public:
  void ResetInstructionsCounter() override {}
  void AddStepCard(ModuleClass* /*module*/, int /*order*/) override {}
  void ClearInstructions() override {}
  void HideNextSteps(int /*stepToShow*/) override {}
  // Keeps only the requested visibility; the animation flag and the delay are not recorded.
  void ToggleShowInstructionSteps(bool show, bool /*animate*/, float /*delay*/) override { stepsShown = show; }
  void ShowInstructionCheckMark(int /*completedModule*/, bool /*isSameStep*/) override {}
  void InstructionAfterOpening(int /*modules*/) override {}
  void SetPanelVisible(bool visible) override { panelVisible = visible; }
  [[nodiscard]] bool IsPanelVisible() const override { return panelVisible; }
  void SetTouchScreenReleased(std::function<void()> action) override { touchReleased = std::move(action); }
  [[nodiscard]] std::vector<InstructionCardState> Cards() const override { return {}; }

  // Empty until SetScreen hands over its action, so a test can tell whether the binding took
  // place.
  std::function<void()> touchReleased;
  bool panelVisible = false;
  // Starts as true so that a request to hide the steps shows up as a change.
  bool stepsShown = true;
};
DEFUSE_COMPONENT_TYPE(FakeInstructionPanel)

class GameScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto looks = std::make_shared<MapSettingsInfoConfig>();
    ASSERT_TRUE(w.content.LoadAsset(MapSettingsInfoConfig::kResourcePath, *looks));
    settings = looks;
    engine::Object* root = w.Spawn("ui/hud/game_screen");
    ASSERT_NE(root, nullptr);
    screen = root->GetComponent<GameScreen>();
    ASSERT_NE(screen, nullptr);
    // The screen shares the very table the tests hold, which lets them compare CurrentSettings()
    // with an entry by address.
    screen->SetMapSettings(settings);
    // The shipped screen holds the real panel; these tests watch a stand-in instead.
    engine::Object* standIn = w.world.CreateObject("FakeInstructions", screen->instructions->parent());
    // GameScreen looks the panel up on each call, so exchanging the reference after the spawn is
    // enough.
    screen->instructions = standIn;
    panel = standIn->AddComponent<FakeInstructionPanel>();
    w.world.TickFrames(1);
  }

  [[nodiscard]] std::string Clock() const { return screen->ClockTextValue(); }
  [[nodiscard]] std::string AnimatorState(const engine::Ref<engine::Animator>& a) const {
    return a->GetCurrentStateInfo().name;
  }

  // Owns the objects that screen and panel point to; both pointers are valid only while this world
  // lives.
  testing::HudTestWorld w;
  std::shared_ptr<MapSettingsInfoConfig> settings;
  GameScreen* screen = nullptr;
  FakeInstructionPanel* panel = nullptr;
};

// Covers the cuts at both ends: 59.99 stays at 59 seconds and is not rounded up to a minute, 3661
// is one hour, one minute and one second and loses the hour, and -2.5 is held at zero.
TEST(GameScreenTimeText, ShowsMinutesAndSecondsOfTheDuration) {
  const struct {
    float seconds;
    const char* text;
  } cases[] = {
      {75.9F, "01:15"},  {3600.0F, "00:00"}, {3599.0F, "59:59"}, {3661.0F, "01:01"}, {59.99F, "00:59"},
      {600.0F, "10:00"}, {0.0F, "00:00"},    {0.4F, "00:00"},    {-2.5F, "00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(GameScreen::GetTimeText(c.seconds), c.text) << c.seconds;
}

TEST_F(GameScreenTest, PenaltyShowsTheNegatedSecondsWithoutDecimalsAndPopsUp) {
  screen->ShowPenaltyTime(3.0F);
  EXPECT_EQ(screen->m_PenaltyText->text, "-3");
  // The text is there at once, but the animator takes up its trigger only when a frame runs.
  w.world.TickFrames(1);
  EXPECT_EQ(AnimatorState(screen->m_PenaltyTextAnimator), "Show");
  screen->ShowPenaltyTime(10.0F);
  EXPECT_EQ(screen->m_PenaltyText->text, "-10");
}

TEST_F(GameScreenTest, SetScreenShowsTheElementsAndBindsTheTouchAreaToTheAction) {
  // Hidden first, so that the enabled state checked below can only come from SetScreen.
  screen->DisableScreen(false);
  EXPECT_FALSE(screen->IsScreenEnabled());
  int clicks = 0;
  screen->SetScreen([&] { ++clicks; }, false, false);
  EXPECT_TRUE(screen->IsScreenEnabled());
  EXPECT_TRUE(screen->IsShown()) << "without animation the screen is shown at once";
  ASSERT_TRUE(panel->touchReleased);
  panel->touchReleased();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(screen->Instructions(), panel);
}

TEST_F(GameScreenTest, AnAnimatedScreenIsShownWhenItsAppearanceEnds) {
  // The second flag sets "select_timer", which leads to the longer AppearSelect state. It is still
  // playing after 0.5 seconds and has raised its end event by 1.0.
  screen->SetScreen([] {}, true, true);
  EXPECT_FALSE(screen->IsShown());
  w.world.Tick(0.5);
  EXPECT_EQ(AnimatorState(screen->m_animator), "AppearSelect") << "the highlighted clock takes longer";
  EXPECT_FALSE(screen->IsShown());
  w.world.Tick(0.5);
  EXPECT_TRUE(screen->IsShown());
  EXPECT_EQ(AnimatorState(screen->m_animator), "Shown");
}

TEST_F(GameScreenTest, HideThenShowInOneFrameEndsShown) {
  // No frame runs between the two calls, so both triggers would be pending together if
  // FireScreenTrigger did not clear the first. The frames that follow give a leftover hide the
  // time to play.
  screen->DisableScreen(true);
  screen->SetScreen([] {}, false, false);
  w.world.TickFrames(3);
  EXPECT_EQ(AnimatorState(screen->m_animator), "Shown");
}

TEST_F(GameScreenTest, BonusBannerThenTheClockCountsUpToTheBonusTimeInOneSecond) {
  double bannerEnd = -1.0;
  // A second subscriber beside the screen's own notes when the banner ends; -1 stands for not yet.
  screen->m_bonusTextEventListener->AnimationCompletedEvent.Add([&] { bannerEnd = w.world.time().time; });
  screen->SetScreen([] {}, true, false);
  screen->ShowBonusTime(60.0F, 120.0F);
  EXPECT_EQ(Clock(), "01:00");
  // At 0.3 seconds the appearance is still running and holds the banner back; by 0.5 it has ended
  // and the banner plays.
  w.world.Tick(0.3);
  EXPECT_NE(AnimatorState(screen->m_bonusTextAnimator), "Show") << "the banner waits for the screen";
  w.world.Tick(0.2);
  EXPECT_EQ(AnimatorState(screen->m_bonusTextAnimator), "Show");
  EXPECT_EQ(screen->m_bonusText->text, "BONUS TIME x2");
  // The limit of 5 seconds keeps a missing end event from looping without end; bannerEnd then
  // stays at -1 and the assertion after the loop fails.
  while (bannerEnd < 0.0 && w.world.time().time < 5.0) {
    EXPECT_EQ(Clock(), "01:00") << "the clock keeps the plain countdown while the banner plays";
    w.world.TickFrames(1);
  }
  ASSERT_GE(bannerEnd, 0.0) << "the banner announced its end";
  // Half of the one-second count from 60 to 120 is about 90 seconds, or "01:30". The limits leave
  // room for frame steps, and comparing strings works because both sides have the same mm:ss
  // width.
  w.world.Tick(0.5);
  const std::string mid = Clock();
  EXPECT_GT(mid, "01:20");
  EXPECT_LT(mid, "01:40");
  w.world.Tick(0.4);
  EXPECT_NE(Clock(), "02:00") << "the count takes a whole second";
  // Together with the 0.5 and 0.4 above this completes the second, and two sixtieths are added as
  // a margin for frame steps.
  w.world.Tick(0.1 + 2.0 / 60.0);
  EXPECT_EQ(Clock(), "02:00");
  // A further half second shows that the count has stopped at its target and does not run past it.
  w.world.Tick(0.5);
  EXPECT_EQ(Clock(), "02:00");
}

TEST_F(GameScreenTest, TheReopenButtonRunsTheLatestActionAndDimsWithoutChecks) {
  screen->SetReopenButtonVisible(true);  // hidden until the instructions are first closed
  int first = 0;
  int second = 0;
  screen->SetReopenInstructionsAction([&] { ++first; });
  // Replaces the action without adding a listener. With two listeners one press would run the
  // latest action twice, and second would be 2.
  screen->SetReopenInstructionsAction([&] { ++second; });
  screen->m_reopenButton->Press();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  screen->SetReopenChecks(0);
  EXPECT_EQ(screen->m_reopenChecksText->text, "0");
  EXPECT_FLOAT_EQ(screen->m_reopenButtonGroup->alpha, 0.5F);
  screen->SetReopenChecks(1);
  EXPECT_FLOAT_EQ(screen->m_reopenButtonGroup->alpha, 1.0F);
}

TEST_F(GameScreenTest, InitializeScreenSwapsTheBarAndTheClockPlateForTheSetting) {
  // The reference reads as empty once its target is destroyed, which a plain pointer could not
  // show.
  engine::Ref<ProgressionBarUIHelper> contentBar(screen->LevelMapBar());
  ASSERT_TRUE(contentBar);
  screen->InitializeScreen(Setting::neon);
  EXPECT_FALSE(contentBar) << "the bar placed in content is destroyed";
  ProgressionBarUIHelper* neonBar = screen->LevelMapBar();
  ASSERT_NE(neonBar, nullptr);
  EXPECT_EQ(screen->LevelMap(), neonBar);
  const MapSettingsInfo* neon = settings->GetSettings(Setting::neon);
  EXPECT_EQ(screen->CurrentSettings(), neon);
  EXPECT_EQ(screen->m_clockBackground->color, neon->m_timerColor);
  // Compared with the prefab's own fill, to show that the new bar was made from the neon look.
  EXPECT_EQ(neonBar->m_sliderFill->color, neon->m_levelMap->Find("Track/Fill")->GetComponent<engine::Image>()->color);

  // The children are counted after a frame; a count of 2 would mean that the old bar had stayed
  // beside the new one.
  w.world.TickFrames(1);
  EXPECT_EQ(screen->m_levelMapRoot->childCount(), 1U) << "the previous bar is gone";
  screen->InitializeScreen(Setting::yakuza);
  w.world.TickFrames(1);
  EXPECT_EQ(screen->m_levelMapRoot->childCount(), 1U);
  EXPECT_NE(screen->LevelMapBar(), nullptr);

  // Called through the IProgressBar pointer, the way a user of IGameHud reaches the bar.
  screen->LevelMap()->SetupRankBar(2, 0);
  EXPECT_FLOAT_EQ(screen->LevelMap()->Slider(), 1.0F / 3.0F) << "the new bar works as the controller expects";
}

TEST(MapSettingsInfoConfigContent, EverySettingHasItsOwnLookAndBar) {
  testing::HudTestWorld w;
  MapSettingsInfoConfig looks;
  ASSERT_TRUE(w.content.LoadAsset(MapSettingsInfoConfig::kResourcePath, looks));
  // Sets drop duplicates, so a size of five at the end proves that no two settings share a plate
  // colour, card colour or bar prefab.
  std::set<std::string> plates;
  std::set<std::string> cards;
  std::set<engine::Object*> bars;
  for (Setting s : {Setting::Default, Setting::bigcity, Setting::neon, Setting::wildwest, Setting::yakuza}) {
    const MapSettingsInfo* look = looks.GetSettings(s);
    ASSERT_NE(look, nullptr);
    // GetSettings falls back to the first entry for an unknown setting, so a result that is not
    // null proves little until its type is compared.
    EXPECT_EQ(look->m_settingType, s) << "each setting has an entry of its own";
    ASSERT_NE(look->m_levelMap.get(), nullptr);
    EXPECT_NE(look->m_levelMap->GetComponentInChildren<ProgressionBarUIHelper>(true), nullptr);
    plates.insert(look->m_timerColor.ToHex());
    cards.insert(look->m_instructionCardColor.ToHex());
    bars.insert(look->m_levelMap.get());
  }
  EXPECT_EQ(plates.size(), 5U);
  EXPECT_EQ(cards.size(), 5U);
  EXPECT_EQ(bars.size(), 5U);
  MapSettingsInfoConfig onlyNeon;
  // The table holds neon alone, so asking for yakuza has to take the fallback.
  onlyNeon.m_settings.emplace_back().m_settingType = Setting::neon;
  EXPECT_EQ(onlyNeon.GetSettings(Setting::yakuza), &onlyNeon.m_settings.front()) << "the first entry stands in";
}

TEST_F(GameScreenTest, ClockFlashesUntilReset) {
  screen->SetClockTrigger("Flash");
  w.world.TickFrames(1);
  EXPECT_EQ(AnimatorState(screen->clockAnimator), "Flash");
  screen->SetClockTrigger("Reset");
  w.world.TickFrames(1);
  EXPECT_EQ(AnimatorState(screen->clockAnimator), "Idle");

  // Without an animator the digits blink by themselves.
  screen->clockAnimator->SetEnabled(false);
  // SetClockTrigger tests only whether the reference is set, so disabling the animator is not
  // enough to reach the built-in flash.
  screen->clockAnimator.Reset();
  const engine::Color plain = screen->clockText->color;
  screen->SetClockTrigger("Flash");
  // No tick comes before this check: the routine sets the flash colour before its first wait.
  EXPECT_EQ(screen->clockText->color, screen->m_clockFlashColor);
  // 0.3 seconds lies between the swaps at 0.25 and 0.5, in the plain half of the blink.
  w.world.Tick(0.3);
  EXPECT_EQ(screen->clockText->color, plain);
  screen->SetClockTrigger("Reset");
  // This makes 0.6 seconds since the flash began, which would be in a lit half if the routine
  // still ran, so the plain colour shows that it was stopped.
  w.world.Tick(0.3);
  EXPECT_EQ(screen->clockText->color, plain);
}

TEST_F(GameScreenTest, LinesAndOverlaysFollowTheController) {
  screen->SetTipText("Take the cutter");
  EXPECT_TRUE(screen->m_tipText->object().activeSelf());
  screen->SetTipText("");
  EXPECT_FALSE(screen->m_tipText->object().activeSelf());
  screen->SetExtraInstruction("Open the crate first", true);
  EXPECT_EQ(screen->m_extraInstructionText->text, "Open the crate first");
  EXPECT_TRUE(screen->m_extraInstructionText->object().activeSelf());
  screen->SetGameOverCaption("OUT OF TIME");
  screen->SetGameOverOverlayVisible(true);
  EXPECT_TRUE(screen->m_gameOverOverlay->activeSelf());
  EXPECT_EQ(screen->m_gameOverCaption->text, "OUT OF TIME");
  // m_instructionSteps is unset in the spawned screen, so the request goes on to the fake panel.
  screen->SetInstructionStepsVisible(false);
  EXPECT_FALSE(panel->stepsShown) << "without a steps object the panel hides its own steps";
}

// ---- layout at any window size -----------------------------------------------------------------

struct WindowSize {
  // Becomes part of the test's name, so it has to be unique and made of letters and digits.
  const char* name;
  int width;
  int height;
};

class GameScreenLayoutTest : public GameScreenTest, public ::testing::WithParamInterface<WindowSize> {
 protected:
  struct Box {
    engine::Vec2 min;
    engine::Vec2 max;
  };
  Box BoxOf(const std::string& path) {
    engine::Object* o = screen->object().Find(path);
    // A missing path is reported as a failure and yields a box of zeros. ASSERT_NE cannot be used
    // here, because it returns from the function without a value.
    EXPECT_NE(o, nullptr) << path;
    auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return {};
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 are opposite ones, which is enough to describe the rectangle.
    return {corners[0], corners[2]};
  }
  static bool Overlap(const Box& a, const Box& b) {
    // The comparisons are strict, so boxes that only touch do not overlap: 0 to 10 and 10 to 20
    // fail on 10 < 10.
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  }
};

TEST_P(GameScreenLayoutTest, TheClockIsCentredAndTheTopWidgetsKeepClearOfEachOther) {
  const WindowSize& size = GetParam();
  w.world.screen().width = size.width;
  w.world.screen().height = size.height;
  auto* scaler = w.canvas->GetComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::ScaleMode::Expand;
  // The frame applies the new window size and scale mode before the corners are read.
  w.world.TickFrames(1);

  const Box clock = BoxOf("Screen/MainGameWindow/Clock");
  // In a window 1080 wide the clock's middle may lie at most half a pixel away from 540.
  EXPECT_NEAR((clock.min.x + clock.max.x) * 0.5F, size.width * 0.5F, 0.5F);
  const Box bar = BoxOf("Screen/LevelMapRoot");
  const Box penalty = BoxOf("Screen/PenaltyPopup");
  const Box reopen = BoxOf("Screen/MainGameWindow/ReopenButton");
  EXPECT_FALSE(Overlap(penalty, bar)) << "the penalty is drawn over the progress bar";
  EXPECT_FALSE(Overlap(penalty, clock));
  EXPECT_FALSE(Overlap(clock, bar));
  EXPECT_FALSE(Overlap(reopen, clock));
  // The left, right and top edges of the window are checked for each widget; the bottom edge is
  // not.
  for (const Box& box : {clock, bar, penalty, reopen}) {
    EXPECT_GE(box.min.x, 0.0F);
    EXPECT_LE(box.max.x, static_cast<float>(size.width));
    EXPECT_LE(box.max.y, static_cast<float>(size.height));
  }
}

// Runs the layout test once for each window and uses the size's name as the suffix, so a failure
// reads as Portrait720 and not as an index.
INSTANTIATE_TEST_SUITE_P(Windows, GameScreenLayoutTest,
                         ::testing::Values(WindowSize{"Portrait1080", 1080, 1920}, WindowSize{"Portrait720", 720, 1280},
                                           WindowSize{"Landscape1080", 1920, 1080}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
