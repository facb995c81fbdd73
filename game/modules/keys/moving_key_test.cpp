/*
 * Plays a moving key module from the shipped content as a player would, with queued mouse events
 * and world ticks, and reads the outcome from the module, a fake host and a bomb that records its
 * calls. The fixture builds camera, bomb and module, and its helpers build on each other: a tap
 * brings the close-up in, a press on the grip takes the key, and small pointer moves slide it
 * until the marks are level. Two parameterised suites reuse that setup, one for the ways a level
 * can end and one for keys broken on purpose after loading.
 */
#include "game/modules/keys/moving_key_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/content/content_library.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/levels/bomb/bomb_info.h"
#include "game/modules/base/fake_module_host.h"
#include "game/modules/base/i_bomb_close_up.h"

namespace game {
namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

/// The bomb's side of close-ups, recorded (nothing moves, so screen points stay put).
struct RecordingBomb : IBombCloseUp {
  std::vector<engine::Quat> turns;
  int moves = 0;
  // Counts how often the bomb is asked to go back, which is how the tests see that a close-up was
  // left.
  int resets = 0;
  void ApplyPosition(Vec3 /*position*/, float /*time*/) override { ++moves; }
  void ResetPosition(float /*time*/) override { ++resets; }
  void ApplyRotation(engine::Quat rotation, float /*time*/) override { turns.push_back(rotation); }
};

// The content's five-pin key on a bomb two units in front of a camera looking along +Z.
class MovingKeyTest : public ::testing::Test {
 protected:
  // Declaration order matters here: the scope takes a reference to the host, and the physics
  // system, the content and the bomb are all made from the world, so host and world have to be
  // constructed before them.
  testing::FakeModuleHost host;
  testing::ScopedModuleHost hostScope{host};
  engine::World world;
  engine::PhysicsWorld* physics = world.AddSystem(std::make_unique<engine::PhysicsWorld>());
  engine::ContentLibrary content{world, DEFUSE_CONTENT_DIR};
  engine::Camera* camera = nullptr;
  RecordingBomb closeUps;
  Object* bomb = world.CreateObject("bomb");
  MovingKeyScript* module = nullptr;

  // The camera and the bomb's BombInfo are in place before the module is, because Place already
  // runs a frame with it.
  MovingKeyTest() {
    Object* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<engine::Camera>();
    bomb->AddComponent<BombInfo>();
    bomb->transform().SetPosition({0, 0, 2});
    module = Place("modules/keys/moving_key");
  }

  // Returns null after recording a failure instead of asserting: gtest's fatal assertions need a
  // function returning void, and this one also runs from the constructor. Callers therefore check
  // the pointer before using it.
  MovingKeyScript* Place(const std::string& path) {
    Object* o = content.Instantiate(path, bomb);
    if (!o) {
      ADD_FAILURE() << (content.errors().empty() ? "no module" : content.errors().front().ToString());
      return nullptr;
    }
    auto* m = o->GetComponent<MovingKeyScript>();
    // Host and close-ups are connected before the first frame runs, so the module does not tick
    // without them.
    m->ReportTo(host);
    m->ConnectCloseUp(closeUps);
    world.TickFrames(1);
    return m;
  }

  // The conversion to Vec2 drops the depth, leaving the pixel position that the mouse events take.
  Vec2 Screen(Vec3 p) const { return Vec2(camera->WorldToScreenPoint(p)); }
  Vec2 Grip() const { return Screen(module->m_key->m_keyView->transform().position()); }
  float SlideX() const { return module->m_key->m_keyMovingRoot->transform().localPosition().x; }

  // Each input helper queues one event and runs one frame, so a press and its release reach the
  // module in separate frames.
  void Press(Vec2 at) {
    world.input().QueueMouseButton(0, true, at);
    world.TickFrames(1);
  }
  void MoveTo(Vec2 at) {
    world.input().QueueMouseMove(at);
    world.TickFrames(1);
  }
  void Release(Vec2 at) {
    world.input().QueueMouseButton(0, false, at);
    world.TickFrames(1);
  }
  void Tap(Vec2 at) {
    Press(at);
    Release(at);
  }
  void EnterCloseUp() {
    Tap(Screen(module->transform().position()));
    // The extra 0.1 s carries the clock past the end of the focus move, so the module has arrived
    // and is not still changing.
    world.Tick(module->m_applyFocusTime + 0.1);
    // A fatal failure here returns from this helper alone, which is why the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(module->focused());
  }
  /// Drags the key from its grip to the right in steps of 2 px until the module leaves the
  /// close-up or `pixels` are covered; returns the pointer's last point.
  Vec2 DragRight(float pixels) {
    Vec2 at = Grip();
    Press(at);
    // Steps of 2 px keep the key from jumping over the spot where the marks are level; 400 px
    // makes at most 200 moves of one frame each. The button is still down on return, so releasing
    // it is up to the caller.
    for (float moved = 0.0F; moved < pixels && !module->focusIsChangingNow(); moved += 2.0F) {
      at.x += 2.0F;
      MoveTo(at);
    }
    return at;
  }
};

TEST_F(MovingKeyTest, ATapEntersTheCloseUpAtThePoseNearestTheBombsRotation) {
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->moduleType, ModuleType::MovingKey);
  // A copy of the first pose that differs just in its rotation. With the bomb at 160 degrees the
  // copy at 170 is 10 degrees away and wins as index 1; with the bomb unrotated the first pose
  // wins again.
  KeyFocusSettings turned = module->m_focusSettings[0];
  turned.bombRotation = {0, 170, 0};
  module->m_focusSettings.push_back(turned);
  bomb->transform().SetLocalRotation(engine::QuatFromEulerDegrees({0, 160, 0}));
  EXPECT_EQ(module->ClosestFocusIndex(bomb->transform().localRotation()), 1);
  // Turning the bomb back also matters for the rest of the test, which compares the close-up with
  // the settings at index 0.
  bomb->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
  EXPECT_EQ(module->ClosestFocusIndex(bomb->transform().localRotation()), 0);

  EXPECT_EQ(module->GetVisibleState()["closeUp"], false);
  EXPECT_EQ(module->GetSolveHint().steps.at(0).verb, SolveVerb::Tap);
  ASSERT_NO_FATAL_FAILURE(EnterCloseUp());
  ASSERT_EQ(closeUps.turns.size(), 1U);
  EXPECT_TRUE(module->IsLockRotation());
  EXPECT_EQ(host.cameraViewRequests, std::vector<float>{module->m_focusSettings[0].cameraFov});
  EXPECT_FALSE(module->m_focusSettings[0].halfCylinder->object().activeSelf()) << "the cover is gone";
  EXPECT_FALSE(module->m_rootCollider->enabled()) << "the key's parts take the presses";
  const engine::Json view = module->GetVisibleState();
  EXPECT_EQ(view["closeUp"], true);
  EXPECT_EQ(view["rods"].size(), 5U);
  EXPECT_EQ(view["rods"][0]["color"], "#ffffff");
  EXPECT_EQ(view["slideEnds"].size(), 2U);
  EXPECT_EQ(module->GetSolveHint().steps.at(0).verb, SolveVerb::Slide);
}

TEST_F(MovingKeyTest, TheRodsRideTheKeyAndLevelMarksUnderAHeldPointerTurnGreenAndComplete) {
  ASSERT_NE(module, nullptr);
  ASSERT_NO_FATAL_FAILURE(EnterCloseUp());
  // Slide position before the key is touched, to show that a pointer move to the right increases
  // x.
  const float start = SlideX();
  Vec2 at = Grip();
  Press(at);
  EXPECT_TRUE(host.holding) << "the clock stands still while the key is held";
  at.x += 4.0F;
  MoveTo(at);
  // Heights after a slide of 4 px, too short to level the marks; the later comparison with them
  // shows that the pins moved on with the key.
  const std::vector<float> before = module->IndicatorHeights();
  EXPECT_GT(SlideX(), start);
  EXPECT_FALSE(module->MarksLevel());
  Release(at);
  EXPECT_FALSE(host.holding);

  // The drag takes a new grip point, since the key has moved since the first press.
  at = DragRight(400.0F);
  ASSERT_TRUE(module->focusIsChangingNow()) << "the marks lined up on the way";
  EXPECT_NE(module->IndicatorHeights(), before) << "the rods followed the teeth";
  EXPECT_TRUE(module->MarksLevel());
  const engine::Json view = module->GetVisibleState();
  for (const auto& rod : view["rods"]) EXPECT_EQ(rod["color"], "#00ff00");
  EXPECT_TRUE(host.completedModules.empty()) << "told only once the bomb is back";
  // One second lets the bomb finish its way back while the button is still down. The release
  // follows afterwards, and the exact checks below on one completed module and one reset show that
  // it triggers nothing a second time.
  world.Tick(1.0);
  Release(at);
  EXPECT_EQ(host.completedModules, std::vector<std::string>{"moving_key"});
  EXPECT_FALSE(module->focused());
  EXPECT_FALSE(module->IsLockRotation());
  EXPECT_FALSE(host.holding);
  EXPECT_EQ(closeUps.resets, 1);
  EXPECT_TRUE(module->GetSolveHint().steps.empty());
}

TEST_F(MovingKeyTest, TheKeyStaysWithinItsSlideAndARodOffTheKeyDropsBackToRest) {
  ASSERT_NE(module, nullptr);
  ASSERT_NO_FATAL_FAILURE(EnterCloseUp());
  Vec2 at = Grip();
  Press(at);
  // Far more than the slide is long, in a single move, so the key has to be held at its left end.
  at.x -= 600.0F;
  MoveTo(at);
  EXPECT_FLOAT_EQ(SlideX(), module->m_key->MinX());
  Release(at);

  // A rod whose ray misses the key goes back to where it rests.
  Rod& rod = module->m_rods[0];
  const Vec3 rest = rod.m_initPosition;
  // Five units along local z takes the teeth out from under the pin, so its downward ray finds no
  // key.
  module->m_key->m_keyMovingRoot->transform().SetLocalPosition({0, 0, 5});
  rod.RefreshPosition(*physics);
  // Exact equality holds because RestOn assigns the stored rest position itself instead of
  // computing one.
  EXPECT_EQ(rod.root->transform().localPosition(), rest);
}

TEST_F(MovingKeyTest, APressBesideTheBombLeavesWithoutCompleting) {
  ASSERT_NE(module, nullptr);
  ASSERT_NO_FATAL_FAILURE(EnterCloseUp());
  // A point near the corner of the screen, away from the bomb in the middle of the view.
  Tap({20, 20});
  world.Tick(1.0);
  EXPECT_FALSE(module->focused());
  EXPECT_TRUE(host.completedModules.empty());
  EXPECT_EQ(closeUps.resets, 1);
  // The root collider has to be back on for the module to be tapped again, which the second
  // close-up below relies on.
  EXPECT_TRUE(module->m_rootCollider->enabled());
  EXPECT_TRUE(module->m_focusSettings[0].halfCylinder->object().activeSelf());
  // Later close-ups keep the rods' rest positions of the first.
  const Vec3 rest = module->m_rods[0].m_initPosition;
  ASSERT_NO_FATAL_FAILURE(EnterCloseUp());
  EXPECT_EQ(module->m_rods[0].m_initPosition, rest);
}

enum class LevelEnd { TimeOver, GameOver, Deactivate, LeavingPlay };

// The bool is true when the level ends while the close-up is still coming in, false when it is on
// and the key is held.
class MovingKeyEndTest : public MovingKeyTest, public ::testing::WithParamInterface<std::tuple<LevelEnd, bool>> {
 protected:
  void End(LevelEnd end) {
    switch (end) {
      case LevelEnd::TimeOver:
        module->TimeOver();
        break;
      case LevelEnd::GameOver:
        module->GameOver();
        break;
      case LevelEnd::Deactivate:
        module->DeactivateModule();
        break;
      case LevelEnd::LeavingPlay:
        // No handler is called in this case: only the host's state changes, and the module has to
        // notice it by itself during the next frame.
        host.state = GameState::ExtraEventTimeOut;
        world.TickFrames(1);
        break;
    }
  }
};

// Whether the close-up is on or still coming in, and whether the key is held, the end of the
// level drops it: nothing stays zoomed in or locked for a revive.
TEST_P(MovingKeyEndTest, TheEndOfTheLevelDropsTheCloseUpAndLetsGoOfTheKey) {
  ASSERT_NE(module, nullptr);
  const auto [end, comingIn] = GetParam();
  if (comingIn) {
    Tap(Screen(module->transform().position()));
    // The tap ran just two frames, so the focus move is still under way when the level ends.
    ASSERT_TRUE(module->focusIsChangingNow());
  } else {
    ASSERT_NO_FATAL_FAILURE(EnterCloseUp());
    Press(Grip());
    ASSERT_TRUE(host.holding);
  }
  End(end);
  // Long enough for the way back to finish, so the checks see the settled state.
  world.Tick(1.0);
  EXPECT_FALSE(module->focused());
  EXPECT_FALSE(module->focusIsChangingNow());
  EXPECT_FALSE(module->IsLockRotation());
  EXPECT_FALSE(host.holding);
  EXPECT_FALSE(module->m_key->Focused());
  EXPECT_TRUE(module->m_rootCollider->enabled());
  // At least one reset is required; the exact number is left open, unlike in the tests where the
  // player leaves or completes.
  EXPECT_GE(closeUps.resets, 1);
  EXPECT_TRUE(host.completedModules.empty());
}

// Four endings times two close-up states give eight tests.
INSTANTIATE_TEST_SUITE_P(Ends, MovingKeyEndTest,
                         ::testing::Combine(::testing::Values(LevelEnd::TimeOver, LevelEnd::GameOver,
                                                              LevelEnd::Deactivate, LevelEnd::LeavingPlay),
                                            ::testing::Bool()));

TEST_F(MovingKeyTest, TheShippedKeysAreSound) {
  for (const char* path : {"modules/keys/moving_key", "modules/keys/moving_key_4"}) {
    MovingKeyScript* key = Place(path);
    ASSERT_NE(key, nullptr);
    // Comparing with an empty list, not just testing for emptiness, makes a failure print the
    // problems found.
    EXPECT_EQ(key->ContentProblems(), std::vector<std::string>{}) << path;
  }
}

// One way to spoil a sound key and a part of the message that has to report it. The lambdas
// capture nothing, so they convert to the plain function pointer.
struct BrokenCase {
  const char* name;
  void (*breakIt)(MovingKeyScript&);
  const char* problem;
};

class MovingKeyContentTest : public MovingKeyTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(MovingKeyContentTest, ABrokenKeyIsNamed) {
  ASSERT_NE(module, nullptr);
  GetParam().breakIt(*module);
  const std::vector<std::string> problems = module->ContentProblems();
  const std::string wanted = GetParam().problem;
  // A substring in one of the problems is enough, so a break that causes further problems still
  // passes.
  const bool named = std::any_of(problems.begin(), problems.end(),
                                 [&](const std::string& p) { return p.find(wanted) != std::string::npos; });
  EXPECT_TRUE(named) << ::testing::PrintToString(problems);
}

// Each break edits the loaded module in memory: a slide one unit wide that runs a pin past the
// teeth, a start at x 0.036 where the marks are already level, and a third pin stretched to three
// times its height so that no slide position levels it. The case names become part of the test
// names, so they have to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Keys, MovingKeyContentTest,
                         ::testing::Values(BrokenCase{"NoPose", [](MovingKeyScript& m) { m.m_focusSettings.clear(); },
                                                      "without a close-up pose"},
                                           BrokenCase{"WideSlide",
                                                      [](MovingKeyScript& m) {
                                                        m.m_key->m_from.x = -0.5F;
                                                        m.m_key->m_to.x = 0.5F;
                                                      },
                                                      "has no tooth under it"},
                                           BrokenCase{
                                               "LevelStart",
                                               [](MovingKeyScript& m) {
                                                 m.m_key->m_keyMovingRoot->transform().SetLocalPosition({0.036F, 0, 0});
                                               },
                                               "level where the key starts"},
                                           BrokenCase{"NoLevel",
                                                      [](MovingKeyScript& m) {
                                                        m.m_rods[2].root->transform().SetLocalScale({1, 3, 1});
                                                      },
                                                      "cannot be opened"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
