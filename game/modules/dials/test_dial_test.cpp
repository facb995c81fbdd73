/*
 * Checks the dial module through its shipped prefab: mouse clicks go into the world's input, and
 * the outcome is read from the read-out text, from what the fake controller recorded and from the
 * module's own card and hint. The fixture builds a fresh world, camera and dial for each test.
 * Each test first asserts that the dial was loaded, because the fixture itself can only report a
 * failed load and carry on.
 */
#include "game/modules/dials/test_dial.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/modules/base/fake_module_host.h"

namespace game {
namespace {

/// The dial prefab of the game's content two units in front of the main camera, its front
/// facing it, reporting to a fake controller; taps are real mouse taps on its parts.
class TestDialTest : public ::testing::Test {
 protected:
  TestDialTest() {
    engine::Object* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<engine::Camera>();
    engine::Object* o = content.Instantiate("modules/dials/test_dial");
    EXPECT_NE(o, nullptr) << (content.errors().empty() ? "" : content.errors()[0].ToString());
    // A gtest ASSERT cannot leave a constructor, so the failure is recorded above and dial stays
    // null for the tests to check.
    if (!o) return;
    o->transform().SetPosition({0.0F, 0.0F, 2.0F});
    dial = o->GetComponent<TestDial>();
    dial->ReportTo(host);
    world.TickFrames(1);  // the module starts: the level is in Play
  }

  // Press and release go into separate frames, so the module sees each of them on its own. The aim
  // is the part's own position projected to the screen, so the part has to be in the camera's
  // view.
  void TapOn(const engine::Object& part) {
    const engine::Vec2 at(camera->WorldToScreenPoint(part.transform().position()));
    world.input().QueueMouseButton(0, true, at);
    world.TickFrames(1);
    world.input().QueueMouseButton(0, false, at);
    world.TickFrames(1);
  }
  [[nodiscard]] std::string Shown() const { return dial->readout->text; }

  // Members are destroyed in reverse order, so the host, declared before the world, is still there
  // while the world and its modules are torn down.
  testing::FakeModuleHost host;
  testing::ScopedModuleHost hostScope{host};
  engine::World world;
  engine::PhysicsWorld* physics = world.AddSystem(std::make_unique<engine::PhysicsWorld>());
  engine::ContentLibrary content{world, DEFUSE_CONTENT_DIR};
  engine::Camera* camera = nullptr;
  TestDial* dial = nullptr;
};

TEST_F(TestDialTest, EachTapOnTheKnobTurnsItOneMarkAndTheReadOutFollows) {
  ASSERT_NE(dial, nullptr);
  EXPECT_EQ(dial->moduleType, ModuleType::TestDial);
  EXPECT_EQ(Shown(), "0");
  std::vector<std::string> shown;
  for (int tap = 0; tap < 10; ++tap) {
    TapOn(*dial->knob);
    shown.push_back(Shown());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}))
      << "past the last mark the knob comes back to 0";
  EXPECT_EQ(host.sounds, std::vector<std::string>(10, "switch"));
  EXPECT_FALSE(dial->IsCompleted()) << "turning alone solves nothing";
}

TEST_F(TestDialTest, SettingTheCardsMarkCompletesItAndAnyOtherMarkOnlyFailsIt) {
  ASSERT_NE(dial, nullptr);
  TapOn(*dial->setButton);  // at 0, the card asks for 7
  EXPECT_FALSE(dial->IsCompleted());
  EXPECT_EQ(host.failedModules.size(), 1U);
  EXPECT_TRUE(host.completedModules.empty());

  world.TickFrames(1);  // a failed module works again from the next frame on
  // Seven taps lead from 0 to 7 only because the failed attempt left the knob where it was.
  for (int tap = 0; tap < 7; ++tap) TapOn(*dial->knob);
  ASSERT_EQ(Shown(), "7");
  TapOn(*dial->setButton);
  EXPECT_TRUE(dial->IsCompleted());
  EXPECT_EQ(host.completedModules, std::vector<std::string>{"test_dial"});
  EXPECT_EQ(host.sounds.back(), "button");
}

TEST_F(TestDialTest, ItsCardAndHintTellWhatAPlayerSees) {
  ASSERT_NE(dial, nullptr);
  EXPECT_EQ(dial->GetLooks().text, "7") << "the card names the mark to set";

  const SolveHint hint = dial->GetSolveHint();
  ASSERT_EQ(hint.steps.size(), 2U);
  const SolveStep& turn = hint.steps[0];
  EXPECT_EQ(turn.verb, SolveVerb::Tap);
  EXPECT_EQ(turn.target, dial->knob->Path());
  EXPECT_EQ(turn.readout, dial->readout->object().Path());
  EXPECT_TRUE(turn.untilCard) << "turned until the read-out shows the card's mark, not by a hidden count";
  EXPECT_TRUE(turn.until.empty());
  const SolveStep& set = hint.steps[1];
  EXPECT_EQ(set.verb, SolveVerb::Tap);
  EXPECT_EQ(set.target, dial->setButton->Path());
  EXPECT_TRUE(set.readout.empty());

  for (int tap = 0; tap < 7; ++tap) TapOn(*dial->knob);
  // The hint empties on completion, not on reaching the mark, so the set button has to be tapped
  // too.
  TapOn(*dial->setButton);
  EXPECT_TRUE(dial->GetSolveHint().steps.empty()) << "nothing is left to do";
}

}  // namespace
}  // namespace game
