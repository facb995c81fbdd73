/*
 * Exercises tap and hold buttons through simulated mouse and touch input, and reads the results
 * from the button's public state and from the host's lists of completions, failures and sounds.
 * Input is queued first and takes effect in the next ticked frame, so each scenario alternates
 * between the two. The tap tests check which look shows after each press. The hold tests run on a
 * fixed frame length, which lets them check the time limit exactly, along with the feedback and
 * the ways a hold can end without a verdict.
 */
#include "game/modules/buttons/button_module_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "game/app/profile/user.h"
#include "game/modules/buttons/buttons_test_fixture.h"

namespace game {
namespace {

using engine::Object;
using testing::ButtonsFixture;

// A path that finds nothing counts as hidden.
bool Visible(const ButtonModuleScript& b, const std::string& path) {
  const Object* o = b.object().Find(path);
  return o && o->activeSelf();
}

class TapButtonTest : public ::testing::Test, public ButtonsFixture {};

TEST_F(TapButtonTest, OneTapCompletesOnceShowsThePressedLookAndTakesNoMoreTaps) {
  auto* button = Spawn<ButtonModuleScript>("button");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->moduleType, ModuleType::Button);
  world.TickFrames(1);

  Tap(*button);
  EXPECT_TRUE(button->completed);
  EXPECT_EQ(host.completedModules, std::vector<std::string>{"button"});
  EXPECT_EQ(host.sounds, std::vector<std::string>{"button"});
  EXPECT_FALSE(Visible(*button, "looks/cap"));
  EXPECT_TRUE(Visible(*button, "used"));
  // Use() disables the collider as its last step on the completing press; ResetModule() enables it
  // again.
  EXPECT_FALSE(button->GetComponent<engine::Collider>()->enabled());
  // The pressed cap is the cap's colour darkened to a fifth.
  const engine::Color pressed = button->object().Find("used")->GetComponent<engine::MeshRenderer>()->material.color;
  EXPECT_NEAR(pressed.r, button->imageColor.r * 0.2F, 1e-6F);
  // Only red, green and blue are scaled; alpha is set to 1. For a red of 208/255, about 0.816, the
  // pressed red is about 0.163.
  EXPECT_FLOAT_EQ(pressed.a, 1.0F);

  world.TickFrames(2);
  // Mouse and touch are both tried, since either one could add a second completion.
  Tap(*button);
  TouchTap(ScreenPoint(*button));
  EXPECT_EQ(host.completedModules.size(), 1U);
}

TEST_F(TapButtonTest, LooksReportTheCapColourAndItsName) {
  auto* button = Spawn<ButtonModuleScript>("button");
  const ModuleLooks looks = button->GetLooks();
  ASSERT_TRUE(looks.color.has_value());
  // No frame has been ticked: Awake() has already replaced the default white with the cap's
  // colour. Only "#" and the six digits after it are compared.
  EXPECT_EQ(looks.color->ToHex().substr(0, 7), "#d01818");
  EXPECT_EQ(looks.colorName, "RED");
}

struct PressCase {
  const char* name;
  const char* prefab;
  bool covered;
  // Presses up to completion, including the one that opens the cover.
  int presses;
};

class PressesNeededTest : public ::testing::TestWithParam<PressCase>, public ButtonsFixture {};

TEST_P(PressesNeededTest, EveryPressButTheLastShowsTheNextLook) {
  const PressCase& c = GetParam();
  auto* button = Spawn<ButtonModuleScript>(c.prefab);
  ASSERT_NE(button, nullptr);
  // Setting this after the spawn works because Use() reads the flag at each press, not in Awake().
  button->covered = c.covered;
  world.TickFrames(1);

  const size_t looks = button->partState.size();
  for (int i = 0; i < c.presses - 1; ++i) {
    Tap(*button);
    ASSERT_FALSE(button->completed) << "press " << i + 1;
    // Exactly one look is shown: the cover press keeps the first, later presses move on.
    const int shown = static_cast<int>(looks) - button->numberOfTapsNeeded;
    // With three uncovered looks, the first press lowers the count from 3 to 2, so look 3 - 2 = 1
    // shows. A cover press leaves the count at 3, so look 0 stays.
    for (size_t k = 0; k < looks; ++k) {
      EXPECT_EQ(button->partState[k]->activeSelf(), static_cast<int>(k) == shown) << "press " << i + 1 << " look " << k;
    }
  }
  // Use() returns before PlayButtonSound() while presses remain, so the sound belongs to the
  // completing press alone.
  EXPECT_TRUE(host.sounds.empty());
  Tap(*button);
  EXPECT_TRUE(button->completed);
  EXPECT_EQ(host.completedModules.size(), 1U);
  for (const auto& look : button->partState) EXPECT_FALSE(look->activeSelf());
}

// The press count is the number of looks plus one for a cover, so three covered looks need 4.
INSTANTIATE_TEST_SUITE_P(Cases, PressesNeededTest,
                         ::testing::Values(PressCase{"OneLook", "button", false, 1},
                                           PressCase{"OneLookCovered", "button", true, 2},
                                           PressCase{"ThreeLooks", "button_triple", false, 3},
                                           PressCase{"ThreeLooksCovered", "button_triple", true, 4}),
                         [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

// ---- hold button ------------------------------------------------------------------------------

// Frames of a quarter second keep every clock reading exact, so "exactly the hold time"
// really is exact.
constexpr float kStep = 0.25F;

// Spawns a hold button and runs the frame that starts it, so each test begins with an active,
// unpressed module. All ticks use kStep to keep durations exact.
class HoldButtonTest : public ::testing::Test, public ButtonsFixture {
 protected:
  ButtonModuleScript* button = nullptr;

  void SetUp() override {
    button = Spawn<ButtonModuleScript>("hold_button");
    ASSERT_NE(button, nullptr);
    world.TickFrames(1, kStep);  // the module starts
  }

  void Press(bool touch = false) {
    const engine::Vec2 at = ScreenPoint(*button);
    if (touch) {
      world.input().QueueTouch(0, engine::TouchPhase::Began, at);
    } else {
      world.input().QueueMouseButton(0, true, at);
    }
    world.TickFrames(1, kStep);
  }
  void Release(bool touch = false) {
    const engine::Vec2 at = ScreenPoint(*button);
    if (touch) {
      world.input().QueueTouch(0, engine::TouchPhase::Ended, at);
    } else {
      world.input().QueueMouseButton(0, false, at);
    }
    world.TickFrames(1, kStep);
  }
  /// Press, and release `seconds` later.
  void Hold(float seconds, bool touch = false) {
    Press(touch);
    // Release() ticks the last step itself, hence the minus one: 2.25 s is 9 steps, 8 here and 1
    // there. `seconds` should be a multiple of kStep and at least one step.
    world.TickFrames(static_cast<int>(seconds / kStep) - 1, kStep);
    Release(touch);
  }
  // The cutoff runs against progress: it falls from near 1 to 0.001 as the ring fills.
  [[nodiscard]] float Cutoff() const {
    return button->holdProgressionBar->material.GetFloat(ButtonModuleScript::kCutoffProperty);
  }
  [[nodiscard]] std::string ReadOut() const { return button->holdingTimeTxt->text; }
};

TEST_F(HoldButtonTest, IsAHoldButtonWhoseCardNamesItsColourAndSeconds) {
  EXPECT_EQ(button->moduleType, ModuleType::HoldButton);
  EXPECT_EQ(button->GetLooks().text, "RED · 2 S");
  EXPECT_FALSE(button->holdProgressionBar->object().activeSelf());
}

struct HoldCase {
  const char* name;
  float seconds;
  bool touch;
  bool completes;
};

// HoldButtonTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class HoldWindowTest : public HoldButtonTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldWindowTest, CompletesOnlyWhenHeldStrictlyLongerThanTheHoldTime) {
  const HoldCase& c = GetParam();
  Hold(c.seconds, c.touch);
  EXPECT_EQ(button->completed, c.completes);
  EXPECT_EQ(host.completedModules.size(), c.completes ? 1U : 0U);
  EXPECT_EQ(host.failedModules.size(), c.completes ? 0U : 1U);
  EXPECT_FALSE(host.holding);
  // Completed: the pressed look stays. Failed: the button looks as it did before.
  EXPECT_EQ(Visible(*button, "used"), c.completes);
  // After a failed hold, HoldingButton(false) still finds holdedCorrectly false and brings the cap
  // back. After a good one it skips that step, so what Use() showed remains.
  EXPECT_EQ(Visible(*button, "looks/cap"), !c.completes);
}

INSTANTIATE_TEST_SUITE_P(Cases, HoldWindowTest,
                         ::testing::Values(HoldCase{"MouseHalfASecond", 0.5F, false, false},
                                           HoldCase{"MouseExactlyTheHoldTime", 2.0F, false, false},
                                           HoldCase{"MouseJustLonger", 2.25F, false, true},
                                           HoldCase{"TouchExactlyTheHoldTime", 2.0F, true, false},
                                           HoldCase{"TouchJustLonger", 2.25F, true, true}),
                         [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

TEST_F(HoldButtonTest, WhileHeldTheCountdownRunsAndTheRingReadOutAndPitchFollowTheHold) {
  Press();
  EXPECT_TRUE(button->IsBeingHeld());
  EXPECT_FALSE(host.holding) << "holding the button must not stop the countdown";
  EXPECT_TRUE(button->holdProgressionBar->object().activeSelf());
  EXPECT_TRUE(button->holdButtonAudio->isPlaying());
  EXPECT_FALSE(Visible(*button, "looks/cap"));
  EXPECT_TRUE(Visible(*button, "used"));

  // The press frame counts as held: a quarter second so far.
  EXPECT_EQ(ReadOut(), "0.2");
  // 0.25 s of 2 s is a ratio of 0.125, which leaves a cutoff of 0.875.
  EXPECT_FLOAT_EQ(Cutoff(), 1.0F - 0.25F / 2.0F);
  world.TickFrames(3, kStep);
  EXPECT_EQ(ReadOut(), "1.0");
  EXPECT_FLOAT_EQ(Cutoff(), 0.5F);
  // The pitch is half the held seconds, clamped to 1, so it peaks at 2 s.
  EXPECT_FLOAT_EQ(button->holdButtonAudio->pitch, 0.5F);

  world.TickFrames(4, kStep);  // 2.0 s: reached, not passed
  EXPECT_EQ(ReadOut(), "2.0");
  // 1 - 2.0 / 2.0 would be 0; the clamp keeps it at 0.001.
  EXPECT_FLOAT_EQ(Cutoff(), 0.001F);
  EXPECT_FLOAT_EQ(button->holdButtonAudio->pitch, 1.0F);
  world.TickFrames(1, kStep);  // past the hold time
  EXPECT_EQ(ReadOut(), "OK");
  EXPECT_TRUE(button->completionEffect->activeSelf());
  EXPECT_FALSE(button->completed);  // only the release completes it
  // Two steps make up the half second that FlashCompletionEffect() waits before hiding the effect.
  world.TickFrames(2, kStep);
  EXPECT_FALSE(button->completionEffect->activeSelf());

  Release();
  EXPECT_TRUE(button->completed);
  EXPECT_FALSE(host.holding);
  EXPECT_FALSE(button->holdButtonAudio->isPlaying());
  // The ring is hidden on the frame that shows "OK" but comes back on the next one, so it takes
  // the release to hide it for good.
  EXPECT_FALSE(button->holdProgressionBar->object().activeSelf());
  EXPECT_EQ(host.sounds, std::vector<std::string>{"button"});
}

TEST_F(HoldButtonTest, ItsHintIsAHoldUntilTheReadOutSaysItWasLongEnough) {
  const SolveHint hint = button->GetSolveHint();
  ASSERT_EQ(hint.steps.size(), 1U);
  const SolveStep& hold = hint.steps[0];
  EXPECT_EQ(hold.verb, SolveVerb::Hold);
  EXPECT_EQ(hold.target, button->object().Path());
  EXPECT_EQ(hold.readout, button->holdingTimeTxt->object().Path());
  EXPECT_EQ(hold.until, "OK") << "the sign a player sees, not the hold time";

  // Followed as written: held until the read-out says so, then let go.
  Press();
  // "OK" appears on the ninth held frame, 2.0 s after the press because the press frame counts
  // too. Release() ticks once more, giving 2.25 s, which passes. The limit of 40 frames ends the
  // loop if the text never comes.
  for (int frame = 0; frame < 40 && ReadOut() != hold.until; ++frame) world.TickFrames(1, kStep);
  Release();
  EXPECT_TRUE(button->completed);
  EXPECT_TRUE(button->GetSolveHint().steps.empty());
}

TEST_F(HoldButtonTest, AShortHoldFailsAtNoCostAndTheButtonCanBeHeldAgain) {
  Hold(1.0F);
  EXPECT_FALSE(button->completed);
  EXPECT_EQ(host.failedModules.size(), 1U);
  EXPECT_FALSE(host.holding);
  // The first frame restarts the module, and the second runs the feedback that sets the held time
  // back to zero.
  world.TickFrames(2, kStep);  // restarted, then idle
  EXPECT_TRUE(button->moduleActive);
  EXPECT_EQ(ReadOut(), "0.0");

  Hold(2.5F);
  EXPECT_TRUE(button->completed);
  EXPECT_EQ(host.completedModules.size(), 1U);
}

TEST_F(HoldButtonTest, APressOffTheButtonOrDuringAnotherModulesHoldStartsNothing) {
  world.input().QueueMouseButton(0, true, {5.0F, 5.0F});
  world.TickFrames(4, kStep);
  EXPECT_FALSE(button->IsBeingHeld());
  // Letting go over the button does nothing, because a release counts only after a press that
  // began on it.
  world.input().QueueMouseButton(0, false, ScreenPoint(*button));
  world.TickFrames(1, kStep);
  EXPECT_TRUE(host.failedModules.empty());

  host.holding = true;  // a dragged wire, an open panel …
  // HoldVerification() returns before it reads any input while another module holds it, so even a
  // long enough hold goes unseen.
  Hold(2.5F);
  EXPECT_FALSE(button->IsBeingHeld());
  EXPECT_FALSE(button->completed);
  EXPECT_TRUE(host.failedModules.empty());
  EXPECT_TRUE(host.holding);  // not ours to release
}

TEST_F(HoldButtonTest, StoppingTheModuleMidHoldEndsTheHoldWithoutAVerdict) {
  Press();
  ASSERT_TRUE(button->IsBeingHeld());
  // Leaving play makes Update() deactivate the module, which abandons the hold without calling
  // Use().
  host.state = GameState::Ready;
  world.TickFrames(1, kStep);
  EXPECT_FALSE(host.holding);
  EXPECT_FALSE(button->IsBeingHeld());
  EXPECT_FALSE(button->holdButtonAudio->isPlaying());

  // The finger lifting later is no release of a hold.
  host.state = GameState::Play;
  // The release comes ten steps, 2.5 s, after the press, so a press still remembered would
  // complete the module.
  world.TickFrames(8, kStep);
  Release();
  EXPECT_TRUE(host.failedModules.empty());
  EXPECT_TRUE(host.completedModules.empty());

  // Neither does a bomb removed mid-hold leave the input held.
  Press();
  ASSERT_TRUE(button->IsBeingHeld());
  world.Destroy(&button->object());
  // From here only the host is read, since the button has been destroyed.
  world.TickFrames(1, kStep);
  EXPECT_FALSE(host.holding);
}

TEST_F(HoldButtonTest, TheInstructionPanelStopsTheButton) {
  host.instructionsOpen = true;
  // This frame lets Update() see the panel and deactivate the module before the press arrives.
  world.TickFrames(1, kStep);
  Hold(2.5F);
  EXPECT_FALSE(button->completed);
  EXPECT_FALSE(host.holding);
}

TEST_F(HoldButtonTest, WithSoundOffInTheProfileTheHoldIsSilent) {
  User user;
  user.GetUserModel().SoundEnabled = false;
  button->SetUser(&user);
  Press();
  // The profile's switch affects only the audio; the hold itself goes on as usual.
  EXPECT_TRUE(button->IsBeingHeld());
  EXPECT_FALSE(button->holdButtonAudio->isPlaying());
  Release();
  // `user` is local and ends before the fixture's button does, so the pointer is cleared first.
  button->SetUser(nullptr);
}

}  // namespace
}  // namespace game
