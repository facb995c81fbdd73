// The gauge, the pull pin and the clock from the game's content, worked with real pointer
// input in front of a camera, reporting to a fake controller.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera/camera.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/testing/log_capture.h"
#include "game/modules/base/fake_module_host.h"
#include "game/modules/mechanical/clock_script.h"
#include "game/modules/mechanical/hour_glass_script.h"
#include "game/modules/base/object_visual_removal.h"
#include "game/modules/mechanical/pressure_meter_module.h"
#include "game/modules/mechanical/pull_module_script.h"

namespace game {
namespace {

// Fixture that spawns one module at a time from the content and drives it with queued mouse
// events. Members are destroyed in reverse order of declaration, so the fake host outlives the
// world and a module torn down with the world can still report to it. Keep `host` above `world`
// for that reason.
class MechanicalModulesTest : public ::testing::Test {
 protected:
  MechanicalModulesTest() {
    engine::Object* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<engine::Camera>();
  }

  /// A live copy of modules/mechanical/<prefab> two units in front of the camera.
  template <typename T>
  T* Spawn(const std::string& prefab) {
    // A failed load is reported with EXPECT and a nullptr return, because ASSERT cannot be used in
    // a function that returns a value. Each test therefore asserts the pointer itself before using
    // it.
    engine::Object* o = content.Instantiate("modules/mechanical/" + prefab);
    EXPECT_NE(o, nullptr) << (content.errors().empty() ? "" : content.errors()[0].ToString());
    if (!o) return nullptr;
    o->transform().SetPosition({0.0F, 0.0F, 2.0F});
    T* module = o->GetComponent<T>();
    // The module gets its host before the first frame, so that frame can already start it. Without
    // that frame a press would be lost: the gauge, for one, reads input only in an Update that
    // finds it already active.
    module->ReportTo(host);
    world.TickFrames(1);  // the module starts: the level is in Play
    return module;
  }
  [[nodiscard]] engine::Vec2 At(const engine::Object& o) const {
    return engine::Vec2(camera->WorldToScreenPoint(o.transform().position()));
  }
  // The event is queued first and the frame run after it, so the module's Update sees the button
  // go down in exactly that frame.
  void Press(engine::Vec2 at) {
    world.input().QueueMouseButton(0, true, at);
    world.TickFrames(1);
  }
  void Release(engine::Vec2 at) {
    world.input().QueueMouseButton(0, false, at);
    world.TickFrames(1);
  }
  // Press and release take one frame each, and the screen position is worked out anew for each, so
  // a button that moves when pressed is still followed.
  void TapOn(const engine::Object& o) {
    Press(At(o));
    Release(At(o));
  }

  testing::FakeModuleHost host;
  testing::ScopedModuleHost hostScope{host};
  engine::World world;
  // The world owns the physics system; this is only a pointer to it. It must exist before a module
  // is spawned, since presses find their target by raycast.
  engine::PhysicsWorld* physics = world.AddSystem(std::make_unique<engine::PhysicsWorld>());
  engine::ContentLibrary content{world, DEFUSE_CONTENT_DIR};
  engine::Camera* camera = nullptr;
};

// ---- the gauge ----------------------------------------------------------------------------

TEST_F(MechanicalModulesTest, TheGaugeFillsOnlyWhileHeldDrainsWhenLetGoAndCompletesAfterThreeNetSeconds) {
  // The sum behind the checks, for a gauge that needs 3 seconds: 2 held gives 2/3, 1 let go leaves
  // 1/3, 1.9 more makes 2.9 (not yet full), and the last 0.2 passes 3. The tolerance of 0.03 is
  // 0.09 seconds of holding, which absorbs the extra frame that each Press and Release runs.
  auto* gauge = Spawn<PressureMeterModule>("pressure_meter");
  ASSERT_NE(gauge, nullptr);
  EXPECT_EQ(gauge->moduleType, ModuleType::PressureMeter);
  const engine::Vec2 button = At(*gauge->button);
  Press(button);
  EXPECT_TRUE(host.holding) << "the countdown stands still while the button is held";
  world.Tick(2.0);
  EXPECT_NEAR(gauge->Fill(), 2.0F / 3.0F, 0.03F);
  Release(button);
  EXPECT_FALSE(host.holding);
  world.Tick(1.0);
  EXPECT_NEAR(gauge->Fill(), 1.0F / 3.0F, 0.03F) << "drained at the same rate";
  EXPECT_EQ(gauge->GetVisibleState()["lamp"], "grey");
  Press(button);
  world.Tick(1.9);
  EXPECT_FALSE(gauge->completed) << "2 more seconds are needed";
  world.Tick(0.2);
  EXPECT_TRUE(gauge->completed);
  EXPECT_FALSE(host.holding) << "a full gauge gives the input back";
  EXPECT_EQ(host.completedModules.size(), 1U);
  const engine::Json view = gauge->GetVisibleState();
  EXPECT_EQ(view["lamp"], "green");
  EXPECT_FLOAT_EQ(view["fill"].get<float>(), 1.0F);
  EXPECT_EQ(gauge->fillReadout->text, PressureMeterModule::kFullText);
  // Completing has already cleared the hold, so letting go of the button afterwards finds nothing
  // to end and must not report the module a second time.
  Release(button);
  EXPECT_EQ(host.completedModules.size(), 1U);
}

TEST_F(MechanicalModulesTest, TheGaugesCardShowsItsLabelInUpperCaseAsPrinted) {
  auto* gauge = Spawn<PressureMeterModule>("pressure_meter");
  ASSERT_NE(gauge, nullptr);
  // Only the card's label is changed here, after the gauge has started. The text printed on the
  // gauge stays as the content has it, which shows that the two are read from different places.
  gauge->pressureLabel = "bar";
  EXPECT_EQ(gauge->GetLooks().text, "BAR");
  EXPECT_EQ(gauge->GetVisibleState()["label"], "PSI") << "the view reads the printed label";
}

// Runs each holder through both ways of losing it. After a deactivation no frame is run before the
// check, so the hold has to be given back within the call itself.
TEST_F(MechanicalModulesTest, AHoldInProgressIsReleasedWhenTheHolderIsDeactivatedOrDestroyed) {
  for (const bool destroy : {false, true}) {
    // Clears what the fake host recorded, so that a hold leaked in one pass cannot make the next
    // pass succeed or fail by itself.
    host.holding = false;
    auto* gauge = Spawn<PressureMeterModule>("pressure_meter");
    ASSERT_NE(gauge, nullptr);
    Press(At(*gauge->button));
    ASSERT_TRUE(host.holding);
    if (destroy) {
      world.Destroy(&gauge->object());
      world.TickFrames(1);
    } else {
      // Another module finished the bomb: the bomb deactivates every module.
      gauge->DeactivateModule();
    }
    EXPECT_FALSE(host.holding) << (destroy ? "destroyed" : "deactivated") << " mid-hold";
    if (!destroy) world.Destroy(&gauge->object());
    // The module is gone, but the world's input still has the button down. Letting it go,
    // anywhere, makes the next Press a fresh one.
    Release({0.0F, 0.0F});
  }
  for (const bool destroy : {false, true}) {
    host.holding = false;
    auto* pin = Spawn<PullModuleScript>("pull_pin");
    ASSERT_NE(pin, nullptr);
    Press(At(pin->object()));
    ASSERT_TRUE(host.holding);
    if (destroy) {
      world.Destroy(&pin->object());
      world.TickFrames(1);
    } else {
      pin->DeactivateModule();
      EXPECT_EQ(pin->pullObject->transform().localPosition(), pin->restPosition) << "the pin springs back";
    }
    EXPECT_FALSE(host.holding) << (destroy ? "destroyed" : "deactivated") << " mid-pull";
    if (!destroy) world.Destroy(&pin->object());
    Release({0.0F, 0.0F});
  }
}

// ---- the pull pin -----------------------------------------------------------------------------

TEST_F(MechanicalModulesTest, APullCompletesOnlyPastTenPercentOfTheScreenWidth) {
  const float width = static_cast<float>(world.screen().width);
  struct Case {
    float pixels;
    bool pulledOut;
  };
  // The limit itself does not count as pulled out. On a screen 1000 pixels wide the drags are 50,
  // 100 and 102 pixels, and only the last one completes.
  for (const Case c : {Case{0.05F * width, false}, Case{0.1F * width, false}, Case{0.1F * width + 2.0F, true}}) {
    auto* pin = Spawn<PullModuleScript>("pull_pin");
    ASSERT_NE(pin, nullptr);
    EXPECT_FLOAT_EQ(pin->pullDistance, 0.1F * width);
    const engine::Vec2 from = At(pin->object());
    Press(from);
    EXPECT_TRUE(host.holding) << "the countdown stands still and the bomb does not turn";
    // The first move goes half way, at most one pixel over 5% of the width, so in all three cases
    // the pin is seen to follow while still short of the limit.
    world.input().QueueMouseMove(from + engine::Vec2(c.pixels * 0.5F, 0.0F));
    world.TickFrames(1);
    EXPECT_NE(pin->pullObject->transform().localPosition(), pin->restPosition) << "the pin follows the drag";
    world.input().QueueMouseMove(from + engine::Vec2(c.pixels, 0.0F));
    world.TickFrames(1);
    Release(from + engine::Vec2(c.pixels, 0.0F));
    EXPECT_FALSE(host.holding);
    EXPECT_EQ(pin->completed, c.pulledOut) << c.pixels << " pixels";
    EXPECT_EQ(pin->GetVisibleState()["pin"], c.pulledOut ? "out" : "in");
    if (c.pulledOut) {
      auto* removal = pin->pullObject->GetComponent<ObjectVisualRemoval>();
      EXPECT_TRUE(removal->IsRemoved()) << "the pin flies away";
      world.Tick(1.0);
      EXPECT_FALSE(pin->pullObject->activeSelf()) << "and vanishes";
      EXPECT_TRUE(pin->pullObject->IsChildOf(pin->object())) << "it goes with the bomb";
    } else {
      EXPECT_EQ(pin->pullObject->transform().localPosition(), pin->restPosition) << "a short pull springs back";
    }
    // Every pin is spawned at the same place, so the old one has to be gone before the next case
    // presses there, or the ray could hit the wrong pin.
    world.Destroy(&pin->object());
    world.TickFrames(1);
  }
}

// ---- the fly-away ------------------------------------------------------------------------------------

TEST_F(MechanicalModulesTest, APulledPartVanishesTenUnitsAwayOrOnceItsZFallsBelowTheHudZ) {
  struct Case {
    engine::Vec3 start;
    engine::Vec3 direction;
    float flownWhenHidden;  // about, from the start
  };
  // Default speed 60: one unit a frame. Flying along +x from z = 100 it vanishes past 10
  // units; flying along -z from z = 85 as soon as z is below 80.
  for (const Case c : {Case{{0, 0, 100}, {1, 0, 0}, 10.0F}, Case{{0, 0, 85}, {0, 0, -1}, 5.0F}}) {
    engine::Object* holder = world.CreateObject("bomb");
    engine::Object* part = world.CreateObject("part", holder);
    part->transform().SetPosition(c.start);
    auto* removal = part->AddComponent<ObjectVisualRemoval>();
    removal->direction = c.direction;
    world.TickFrames(1);
    removal->RemoveFromPlay();
    EXPECT_EQ(part->parent(), nullptr) << "it leaves the bomb, keeping its place";
    EXPECT_EQ(part->transform().position(), c.start);
    int frames = 0;
    // The cap only keeps a part that never hides from hanging the test; at one unit a frame both
    // cases need about a dozen frames or fewer.
    while (part->activeSelf() && frames < 100) {
      world.TickFrames(1);
      ++frames;
    }
    EXPECT_FALSE(part->activeSelf());
    // The part moves in steps of one unit and must go past its limit, so it can hide a step late:
    // 11 units flown instead of 10, or z at 79 after 6 units instead of 5. The tolerance allows
    // that one step and a little rounding.
    EXPECT_NEAR(glm::distance(part->transform().position(), c.start), c.flownWhenHidden, 1.01F);
    removal->ResetRemoval();
    EXPECT_TRUE(part->activeSelf());
    EXPECT_EQ(part->parent(), holder);
    // The holder has not moved during the flight, so the place under it and the old world place
    // are the same, and `start` can be used for the check.
    EXPECT_EQ(part->transform().position(), c.start);
  }
}

// ---- content loaded although the validator refuses it ---------------------------------------------------

TEST_F(MechanicalModulesTest, AGlassWithoutBallsAndAGaugePrintingAnotherLabelAreErrorsNamingBombAndModule) {
  // The capture has to exist before the components are added, so that no error logged while they
  // wake is missed.
  engine::testing::LogCapture errors;
  engine::Object* bomb = world.CreateObject("bomb_7");
  // Both components are added bare, without scene references: the glass has no parent for its
  // balls, and the gauge has no printed label, which counts as a mismatch whatever its card says.
  world.CreateObject("empty_glass", bomb)->AddComponent<HourGlassScript>();
  auto* gauge = world.CreateObject("odd_gauge", bomb)->AddComponent<PressureMeterModule>();
  world.TickFrames(1);
  EXPECT_EQ(errors.Count("bomb bomb_7 module empty_glass has no balls"), 1) << ::testing::PrintToString(errors.lines);
  // The text searched for stops before the quoted labels, so the check does not depend on the
  // gauge's default label.
  EXPECT_EQ(errors.Count("bomb bomb_7 module odd_gauge prints"), 1) << ::testing::PrintToString(errors.lines);
  EXPECT_NE(gauge, nullptr);
}

// ---- the clock -------------------------------------------------------------------------------------

TEST_F(MechanicalModulesTest, TheClockHandWrapsFromTwelveToOneAndTheCardNamesTheHour) {
  auto* clock = Spawn<ClockScript>("clock");
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->moduleType, ModuleType::Clock);
  clock->SetSpecificHour(11);
  TapOn(*clock->hourChangeButton);
  EXPECT_EQ(clock->hourPosition, 12);
  EXPECT_EQ(clock->hourReadout->text, "12:00");
  TapOn(*clock->hourChangeButton);
  EXPECT_EQ(clock->hourPosition, 1);
  EXPECT_EQ(clock->GetVisibleState()["shown"], "01:00");
  EXPECT_FALSE(clock->GetVisibleState().contains("desiredHour"));
  // Replaces the hour drawn at random, so that the card text and the number of taps below are
  // known.
  clock->desiredHour = 7;
  EXPECT_EQ(clock->GetLooks().text, "07:00");
  // A wrong hour only fails; the right one completes.
  TapOn(*clock->confirmButton);
  EXPECT_EQ(host.failedModules.size(), 1U);
  world.TickFrames(1);  // restarted
  // Six taps take the hand from 1 to 7. This relies on the failed attempt leaving both the hand
  // and the desired hour as they were.
  for (int hour = 1; hour < 7; ++hour) TapOn(*clock->hourChangeButton);
  TapOn(*clock->confirmButton);
  EXPECT_TRUE(clock->completed);
  EXPECT_FALSE(clock->confirmButton->activeSelf());
  EXPECT_TRUE(clock->buttonUsedState->activeSelf());
}

TEST_F(MechanicalModulesTest, TheHandPointsAtTheHourTheReadOutShows) {
  auto* clock = Spawn<ClockScript>("clock");
  ASSERT_NE(clock, nullptr);
  const engine::Object* needle = clock->hourPointer->Find("needle");
  ASSERT_NE(needle, nullptr);
  const engine::Vec2 centre = At(*clock->hourPointer);
  struct Case {
    int hour;
    float dx, dy;  // the needle's direction on screen
  };
  for (const Case c : {Case{12, 0, 1}, Case{3, 1, 0}, Case{6, 0, -1}, Case{9, -1, 0}}) {
    clock->SetSpecificHour(c.hour);
    const engine::Vec2 towards = glm::normalize(At(*needle) - centre);
    // A dot product above 0.9 allows about 26 degrees of error. Neighbouring hours are 30 degrees
    // apart (cosine 0.87), so a hand that is one hour off fails.
    EXPECT_GT(glm::dot(towards, engine::Vec2(c.dx, c.dy)), 0.9F) << c.hour << " o'clock: " << towards.x << ", "
                                                                 << towards.y;
  }
}

TEST_F(MechanicalModulesTest, TheClocksHoursComeFromTheSeededGeneratorAndAreNeverTwelve) {
  std::string first;
  for (int run = 0; run < 2; ++run) {
    // Seeded before any clock of the run is spawned, because spawning is what draws the hours.
    world.random().Seed(42);
    std::string hours;
    for (int i = 0; i < 40; ++i) {
      auto* clock = Spawn<ClockScript>("clock");
      ASSERT_NE(clock, nullptr);
      EXPECT_GE(clock->desiredHour, 1);
      EXPECT_LE(clock->desiredHour, 11);
      EXPECT_GE(clock->hourPosition, 1);
      EXPECT_LE(clock->hourPosition, 11);
      hours += std::to_string(clock->desiredHour) + "/" + std::to_string(clock->hourPosition) + " ";
      world.Destroy(&clock->object());
    }
    // The first run only records its hours, so the comparison below is trivial then; the second
    // run, seeded alike, is the real check.
    if (run == 0) first = hours;
    EXPECT_EQ(hours, first) << "the same seed, the same hours";
  }
}

}  // namespace
}  // namespace game
