/*
 * Drives a parking board loaded from content through simulated mouse and touch input, and checks
 * its layout, close-up, slides, refused moves, completion, interruption, hint and visible state.
 * The fixture's helpers build on one another: EnterCloseUp taps the cover and waits until the
 * module is in, Swipe drags a block by a screen offset, and SettleSlide runs time until the slide
 * is over. Input is queued and then a frame is ticked, so a press and its release reach the module
 * in separate frames. Each test gets a fresh fixture with its own world, host and board.
 */
#include "game/modules/parking/parking_jam.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/content/content_library.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/modules/base/fake_module_host.h"
#include "game/modules/base/i_bomb_close_up.h"
#include "game/modules/parking/parking_jam_border.h"
#include "game/modules/parking/parking_jam_item.h"

namespace game {
namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

// Resets keep their time because the tests tell a timed return (m_rotationTime) from an immediate
// one (0). The times of moves and turns are dropped.
struct RecordingBomb : IBombCloseUp {
  std::vector<Vec3> moves;
  std::vector<float> resets;
  int turns = 0;
  void ApplyPosition(Vec3 position, float /*time*/) override { moves.push_back(position); }
  void ResetPosition(float time) override { resets.push_back(time); }
  void ApplyRotation(engine::Quat /*rotation*/, float /*time*/) override { ++turns; }
};

// The content's board (6 x 6: a red car upright on 201/301, a blue one lying on 202–204 with
// an obstacle on 205 at its right end) two units in front of a camera at the origin. The
// bomb only records the close-up requests, so nothing moves and screen points stay put.
class ParkingJamTest : public ::testing::Test {
 protected:
  // host and hostScope are declared before world, so they exist before it and are destroyed after
  // it.
  testing::FakeModuleHost host;
  testing::ScopedModuleHost hostScope{host};
  engine::World world;
  engine::PhysicsWorld* physics = world.AddSystem(std::make_unique<engine::PhysicsWorld>());
  engine::ContentLibrary content{world, DEFUSE_CONTENT_DIR};
  engine::Camera* camera = nullptr;
  RecordingBomb closeUps;
  ParkingJam* module = nullptr;

  ParkingJamTest() {
    Object* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<engine::Camera>();
    Object* o = content.Instantiate("modules/parking/parking_jam");
    // gtest's ASSERT macros cannot be used in a constructor, so a failed load is recorded here and
    // module stays null. That is why the tests begin by asserting that module is set.
    if (!o) {
      ADD_FAILURE() << (content.errors().empty() ? "no module" : content.errors().front().ToString());
      return;
    }
    o->transform().SetPosition({0, 0, 2});
    module = o->GetComponent<ParkingJam>();
    // The host and the close-up are connected before the first frame is ticked, so that frame
    // already has both.
    module->ReportTo(host);
    module->ConnectCloseUp(closeUps);
    world.TickFrames(1);
  }

  // Looks the block up in m_items, which loses a block once it has slid off the board. An unknown
  // or departed id gives null, and Way and Swipe dereference the result, so they need a block that
  // is still there.
  ParkingJamItem* Block(int id) const {
    for (const ParkingJamItemSettings& s : module->m_items) {
      if (s.m_id == id) return s.Item();
    }
    return nullptr;
  }
  [[nodiscard]] Vec2 Screen(const Object& o) const {
    return Vec2(camera->WorldToScreenPoint(o.transform().position()));
  }
  /// The screen direction of a block's way out: towards V or H 0 when `towardZero`.
  [[nodiscard]] Vec2 Way(int id, bool towardZero) const {
    const ParkingJamItem* item = Block(id);
    const Vec3 at = item->Mesh()->transform().position();
    const Vec3 way = item->transform().TransformDirection({0, 0, towardZero ? -1.0F : 1.0F});
    // Projects the mesh's position and a point 0.05 further along the block's z axis, then
    // normalises the difference. The result has length 1, so `Way(1, true) * 80.0F` is a swipe of
    // 80 pixels.
    return glm::normalize(Vec2(camera->WorldToScreenPoint(at + way * 0.05F)) - Vec2(camera->WorldToScreenPoint(at)));
  }

  void Press(Vec2 at) {
    world.input().QueueMouseButton(0, true, at);
    world.TickFrames(1);
  }
  void MoveTo(Vec2 from, Vec2 to, int steps = 8) {
    // Counts from 1 so that the last move lands on `to`. With 8 steps an 80 pixel swipe advances
    // 10 pixels a frame.
    for (int i = 1; i <= steps; ++i) {
      world.input().QueueMouseMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      world.TickFrames(1);
    }
  }
  void Release(Vec2 at) {
    world.input().QueueMouseButton(0, false, at);
    world.TickFrames(1);
  }
  void Tap(Vec2 at) {
    Press(at);
    Release(at);
  }
  /// A swipe from the block's middle by `offset` pixels.
  void Swipe(int id, Vec2 offset) {
    const Vec2 from = Screen(*Block(id)->Mesh());
    // The order matters: press, hold, drag, and release at the point where the drag ended.
    Press(from);
    world.TickFrames(20);  // held long enough not to be a tap
    MoveTo(from, from + offset);
    Release(from + offset);
  }
  void EnterCloseUp() {
    Tap(Screen(*module->m_startModuleObject));
    // Waits slightly longer than m_rotationTime so that frame rounding cannot leave the close-up
    // just short of its end.
    world.Tick(module->m_rotationTime + 0.05);
    // A fatal assertion only leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well.
    ASSERT_TRUE(module->isInit());
  }
  /// Lets a slide run out: the block reaches its border and is gone half a second later.
  void SettleSlide() { world.Tick(2.0); }
};

TEST_F(ParkingJamTest, TheBoardIsLaidOutOnItsGridUnderTheCover) {
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->moduleType, ModuleType::ParkingJam);
  ASSERT_EQ(module->m_items.size(), 3U);
  // 0.48 board, 6 cells a side.
  EXPECT_NEAR(module->size().x, 0.08F, 1e-5F);
  const ParkingJamItem* blue = Block(2);
  ASSERT_NE(blue, nullptr);
  // Rows and columns count from 0, so the middle of six is 2.5. Column 3 gives (3 - 2.5) × 0.08 =
  // 0.04, and row 2 gives (2 - 2.5) × 0.08 = -0.04.
  const Vec3 p = blue->transform().localPosition();
  EXPECT_NEAR(p.x, 0.04F, 1e-5F) << "the middle of columns 2..4";
  EXPECT_NEAR(p.z, -0.04F, 1e-5F) << "row 2 of 6";
  // Three cells less a quarter of a cell: 0.24 - 0.02 = 0.22.
  EXPECT_NEAR(blue->transform().localScale().z, 0.08F * 3 - 0.08F * 0.25F, 1e-5F);
  EXPECT_EQ(blue->Config().Type, ParkingJamItemType::Blue);
  // Every block, then the button, the cover and the board.
  EXPECT_EQ(module->interactableObjects.size(), 6U);
  EXPECT_FALSE(module->m_pushButton->activeSelf());
  EXPECT_TRUE(module->m_startModuleObject->activeSelf());
}

TEST_F(ParkingJamTest, TheCoverOpensTheCloseUpAndAPressBesideTheBoardLeavesItKeepingTheBoard) {
  ASSERT_NE(module, nullptr);
  ASSERT_NO_FATAL_FAILURE(EnterCloseUp());
  // Comparing whole vectors also checks that exactly one position and one view distance were
  // requested.
  EXPECT_EQ(closeUps.moves, std::vector<Vec3>{module->m_startPosition});
  EXPECT_EQ(host.cameraViewRequests, std::vector<float>{module->m_viewDistance});
  EXPECT_TRUE(module->IsLockRotation());
  EXPECT_FALSE(module->m_startModuleObject->activeSelf());

  // Takes the red car off first, so that the second visit can tell a kept board (2 blocks) from
  // one laid out again (3).
  Swipe(1, Way(1, true) * 80.0F);
  SettleSlide();
  ASSERT_EQ(module->m_items.size(), 2U);

  Tap({40.0F, 40.0F});  // nothing there
  EXPECT_FALSE(module->isInit());
  EXPECT_FALSE(module->IsLockRotation());
  EXPECT_TRUE(module->m_startModuleObject->activeSelf());
  world.Tick(1.0);
  ASSERT_NO_FATAL_FAILURE(EnterCloseUp());
  EXPECT_EQ(module->m_items.size(), 2U) << "the board is as it was left";
  EXPECT_EQ(module->GetVisibleState()["blocks"].size(), 2U);
}

// A swipe is measured along the car: only its projection on the car's axis counts, and it
// must be longer than m_touchDistance (50 px).
struct SwipeCase {
  const char* name;
  float along;   // pixels along the way out
  float across;  // pixels across the car
  bool moves;
};

class ParkingJamSwipeTest : public ParkingJamTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(ParkingJamSwipeTest, OnlyTheLengthAlongTheCarCounts) {
  ASSERT_NE(module, nullptr);
  ASSERT_NO_FATAL_FAILURE(EnterCloseUp());
  const SwipeCase& c = GetParam();
  const Vec2 way = Way(1, true);
  // The way turned by a quarter: it also has length 1, so `along` and `across` are both plain
  // pixel counts.
  const Vec2 side(-way.y, way.x);
  Swipe(1, way * c.along + side * c.across);
  // The car may still be sliding or may already have reached its border by now; either counts as
  // having moved.
  EXPECT_EQ(module->isSliding() || Block(1)->IsRemoved(), c.moves);
}

// The first two cases bracket the 50 pixel limit. The slanted swipe is about 85 pixels long and
// counts as 60, while the last is about 92 long and counts as only 20.
INSTANTIATE_TEST_SUITE_P(Swipes, ParkingJamSwipeTest,
                         ::testing::Values(SwipeCase{"just_under_fifty_pixels_do_nothing", 49.5F, 0.0F, false},
                                           SwipeCase{"fifty_one_move_it", 51.0F, 0.0F, true},
                                           SwipeCase{"a_slanted_swipe_counts_its_projection", 60.0F, 60.0F, true},
                                           SwipeCase{"a_swipe_across_the_car_does_not", 20.0F, 90.0F, false}),
                         [](const ::testing::TestParamInfo<SwipeCase>& info) { return std::string(info.param.name); });

// Repeats the cover tap and the swipe with finger 0 instead of the mouse. The swipe is the same 80
// pixels in 8 steps, with one frame for each touch phase or step.
TEST_F(ParkingJamTest, AFingerSwipesLikeTheMouse) {
  ASSERT_NE(module, nullptr);
  const Vec2 cover = Screen(*module->m_startModuleObject);
  world.input().QueueTouch(0, engine::TouchPhase::Began, cover);
  world.TickFrames(1);
  world.input().QueueTouch(0, engine::TouchPhase::Ended, cover);
  world.TickFrames(1);
  world.Tick(1.0);
  ASSERT_TRUE(module->isInit());
  const Vec2 from = Screen(*Block(1)->Mesh());
  const Vec2 to = from + Way(1, true) * 80.0F;
  world.input().QueueTouch(0, engine::TouchPhase::Began, from);
  world.TickFrames(1);
  for (int i = 1; i <= 8; ++i) {
    world.input().QueueTouch(0, engine::TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / 8.0F));
    world.TickFrames(1);
  }
  world.input().QueueTouch(0, engine::TouchPhase::Ended, to);
  world.TickFrames(1);
  EXPECT_TRUE(module->isSliding() || Block(1)->IsRemoved());
}

TEST_F(ParkingJamTest, ACarGoesTheWayTheFingerWentOrShakesWhenItsLaneIsTaken) {
  ASSERT_NE(module, nullptr);
  ASSERT_NO_FATAL_FAILURE(EnterCloseUp());
  // The blue car's way left is taken by the red one, its way right by the obstacle.
  const Vec3 rest = Block(2)->Mesh()->transform().position();
  // Blue covers 202 to 204, so red on 201 and the obstacle on 205 touch it at both ends and
  // neither swipe has a free cell.
  Swipe(2, Way(2, true) * 90.0F);
  EXPECT_TRUE(Block(2)->IsShaking());
  EXPECT_FALSE(module->isSliding());
  // One second outlasts the 0.35 s shake. The first shake has to be over, or the next IsShaking
  // check would prove nothing about the second swipe.
  world.Tick(1.0);
  EXPECT_FALSE(Block(2)->IsShaking());
  EXPECT_LT(glm::distance(Block(2)->Mesh()->transform().position(), rest), 1e-5F) << "it shook in place";
  Swipe(2, Way(2, false) * 90.0F);
  EXPECT_TRUE(Block(2)->IsShaking());
  EXPECT_TRUE(host.failedModules.empty()) << "a refused move costs nothing";
  EXPECT_TRUE(host.completedModules.empty());

  // Red goes down (the way the finger went), which frees blue's way left.
  const float redZ = Block(1)->Mesh()->transform().position().y;
  Swipe(1, Way(1, false) * 80.0F);
  world.TickFrames(5);
  // Checked after a few frames, while red is still in m_items; after SettleSlide Block(1) would be
  // null.
  EXPECT_LT(Block(1)->Mesh()->transform().position().y, redZ) << "down the board";
  SettleSlide();
  ASSERT_EQ(module->m_items.size(), 2U);
  // The same swipe that was refused above now succeeds, because red no longer holds 201.
  Swipe(2, Way(2, true) * 90.0F);
  SettleSlide();
  // The last car gone: the obstacle drops and the push button shows.
  EXPECT_TRUE(module->m_pushButton->activeSelf());
  // The obstacle cannot be swiped away, so m_items becomes empty only after it has dropped and
  // been taken out.
  world.Tick(1.0);
  EXPECT_TRUE(module->m_items.empty());
}

// Clears the board, presses the button and checks the order: the close-up ends at once, and
// completion is reported only after the return time has passed.
TEST_F(ParkingJamTest, ThePushButtonCompletesTheModuleOnceTheBombIsBack) {
  ASSERT_NE(module, nullptr);
  ASSERT_NO_FATAL_FAILURE(EnterCloseUp());
  Swipe(1, Way(1, true) * 80.0F);
  SettleSlide();
  Swipe(2, Way(2, true) * 90.0F);
  SettleSlide();
  ASSERT_TRUE(module->m_pushButton->activeSelf());
  Tap(Screen(*module->m_pushButton));
  EXPECT_FALSE(module->isInit());
  EXPECT_FALSE(module->IsLockRotation());
  // Asserted fatally because back() on an empty vector is undefined.
  ASSERT_FALSE(closeUps.resets.empty());
  EXPECT_FLOAT_EQ(closeUps.resets.back(), module->m_rotationTime);
  EXPECT_TRUE(host.completedModules.empty()) << "not before the bomb is back";
  world.Tick(module->m_rotationTime + 0.05);
  EXPECT_EQ(host.completedModules, std::vector<std::string>{"parking_jam"});
  // A second press after completion must not report the module again.
  Tap(Screen(*module->m_pushButton));
  world.Tick(1.0);
  EXPECT_EQ(host.completedModules.size(), 1U) << "once";
}

// Leaving Play drops the close-up at once, so a revive never starts zoomed in and locked;
// a close-up still coming in counts too.
struct LeaveCase {
  const char* name;
  void (*leave)(ParkingJam&, testing::FakeModuleHost&);
  bool arrived;
};

class ParkingJamLeaveTest : public ParkingJamTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(ParkingJamLeaveTest, TheCloseUpIsDroppedAtOnce) {
  ASSERT_NE(module, nullptr);
  const LeaveCase& c = GetParam();
  Tap(Screen(*module->m_startModuleObject));
  // Without this wait the leave happens while the close-up is still coming in, the state the last
  // case is about.
  if (c.arrived) world.Tick(1.0);
  // Forgets earlier resets, so the single one expected below must come from leaving.
  closeUps.resets.clear();
  c.leave(*module, host);
  // The play_left case changes only the host's state and calls nothing on the module, which needs
  // a frame to notice it.
  world.TickFrames(1);
  EXPECT_FALSE(module->isInit());
  EXPECT_FALSE(module->IsLockRotation());
  ASSERT_EQ(closeUps.resets.size(), 1U);
  // A time of 0 means the bomb goes back at once and not over m_rotationTime.
  EXPECT_EQ(closeUps.resets.front(), 0.0F);
  EXPECT_TRUE(module->m_startModuleObject->activeSelf());
  EXPECT_EQ(module->GetSolveHint().steps.front().target, module->m_startModuleObject->Path()) << "the cover again";
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ParkingJamLeaveTest,
    ::testing::Values(
        LeaveCase{"time_over", [](ParkingJam& m, testing::FakeModuleHost&) { m.TimeOver(); }, true},
        LeaveCase{"explosion", [](ParkingJam& m, testing::FakeModuleHost&) { m.GameOver(); }, true},
        LeaveCase{"play_left", [](ParkingJam&, testing::FakeModuleHost& h) { h.state = GameState::ExtraEventTimeOut; },
                  true},
        LeaveCase{"time_over_while_coming_in", [](ParkingJam& m, testing::FakeModuleHost&) { m.TimeOver(); }, false}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

TEST_F(ParkingJamTest, ASlideUnderWayWhenPlayStopsStillEnds) {
  ASSERT_NE(module, nullptr);
  ASSERT_NO_FATAL_FAILURE(EnterCloseUp());
  Swipe(1, Way(1, true) * 80.0F);
  ASSERT_TRUE(module->isSliding());
  // Play stops with the car halfway. The slide gets its full two seconds outside Play, and only
  // then does Play return, so a slide that lost its border event would still be running at the
  // end.
  host.state = GameState::Ready;
  SettleSlide();
  host.state = GameState::Play;
  world.TickFrames(2);
  EXPECT_FALSE(module->isSliding()) << "the border was still heard";
  EXPECT_EQ(module->m_items.size(), 2U);
}

TEST_F(ParkingJamTest, ALongFrameDoesNotCarryACarPastItsBorderUnseen) {
  ASSERT_NE(module, nullptr);
  ASSERT_NO_FATAL_FAILURE(EnterCloseUp());
  Swipe(1, Way(1, true) * 80.0F);
  ASSERT_TRUE(module->isSliding());
  // A single frame of half a second: a border test that looked only at where the car ends up could
  // miss the crossing.
  world.TickFrames(1, 0.5F);  // one hitch: the car travels most of a metre
  EXPECT_TRUE(Block(1)->IsRemoved()) << "the border saw it pass";
  world.TickFrames(60);
  EXPECT_FALSE(module->isSliding());
}

TEST_F(ParkingJamTest, TheHintSwipesOnlyCarsWhoseLaneShowsClearAndTheViewShowsTheBoard) {
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->GetSolveHint().steps.front().target, module->m_startModuleObject->Path());
  // Taps the cover directly, because EnterCloseUp would run past the moment when the hint has to
  // say Wait.
  Tap(Screen(*module->m_startModuleObject));
  EXPECT_EQ(module->GetSolveHint().steps.front().verb, SolveVerb::Wait) << "while the bomb comes in";
  world.Tick(1.0);
  const SolveHint hint = module->GetSolveHint();
  ASSERT_EQ(hint.steps.size(), 1U);
  EXPECT_EQ(hint.steps[0].verb, SolveVerb::Drag);
  EXPECT_EQ(hint.steps[0].target, Block(1)->Mesh()->Path()) << "blue's lanes are both taken";
  // The drag ends at the border the car leaves by, here the top one, which red can reach across
  // the free cells 101 and 1.
  EXPECT_EQ(hint.steps[0].to, module->object().Find("borders/top")->Path());

  const engine::Json view = module->GetVisibleState();
  EXPECT_TRUE(view["closeUp"].get<bool>());
  EXPECT_EQ(view["rows"], 6);
  ASSERT_EQ(view["blocks"].size(), 3U);
  // Cells are row × 100 + column, so 202, 203 and 204 are columns 2 to 4 of row 2.
  EXPECT_EQ(view["blocks"][1]["cells"], (engine::Json{202, 203, 204}));
  EXPECT_EQ(view["blocks"][1]["color"], "Blue");
  EXPECT_EQ(view["blocks"][1]["axis"], "Horizontal");
  EXPECT_TRUE(view["blocks"][2]["obstacle"].get<bool>());
  // An obstacle is marked as such and carries no colour at all, so a reader must test `obstacle`
  // before asking for `color`.
  EXPECT_FALSE(view["blocks"][2].contains("color"));
  EXPECT_FALSE(view["pushButton"]["shown"].get<bool>());
}

}  // namespace
}  // namespace game
