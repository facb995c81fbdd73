/*
 * Plays the drawn-wire puzzle through pointer input and checks the module's own state against what
 * the bomb and the host were asked to do. The fixture places the module under a bomb and connects
 * a recorder for the close-up requests, while the host keeps the camera views, the input hold and
 * the completed modules. Many tests enter the close-up with a tap and a tick longer than
 * _applyFocusTime, then drag with Press, MoveTo and Release. Others cover the ways a close-up ends
 * unsolved, the hints, and the choice of pose.
 */
#include "game/modules/wires/wire_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "game/levels/bomb/bomb_info.h"
#include "game/modules/wires/mesh_drawing.h"
#include "game/modules/wires/wires_test_world.h"

namespace game {
namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

// The content's drawn wire on a bomb two units in front of the camera. The bomb only
// records the close-up requests, so nothing moves and screen points stay put.
class WireDrawingTest : public ::testing::Test, public testing::WiresTestWorld {
 protected:
  testing::RecordingBomb closeUps;
  Object* bomb = world.CreateObject("bomb");
  WireDrawing* module = nullptr;
  Object* pointA = nullptr;
  Object* pointB = nullptr;

  // A fatal ASSERT cannot be used in a constructor, so a failed load is recorded with ADD_FAILURE
  // and module stays null; tests that begin with ASSERT_NE(module, nullptr) then stop there.
  WireDrawingTest() {
    bomb->AddComponent<BombInfo>();
    bomb->transform().SetPosition({0, 0, kModuleDistance});
    // The bomb is the parent because the module looks upwards for the BombInfo whose rotation
    // picks the pose.
    Object* o = Place("modules/wires/wire_drawing", {0, 0, kModuleDistance}, bomb);
    if (!o) {
      ADD_FAILURE() << (content.errors().empty() ? "no module" : content.errors().front().ToString());
      return;
    }
    module = o->GetComponent<WireDrawing>();
    module->ConnectCloseUp(closeUps);
    pointA = o->Find("points/point_a");
    pointB = o->Find("points/point_b");
    // Start has to run before a test begins: it finds the MeshDrawing that ChainLength reads and
    // switches the lamp's light off.
    world.TickFrames(1);
  }

  // Takes x and y in the module's own space, on its z = 0 plane, so a drag can be described
  // without camera numbers.
  Vec2 BoardPoint(float x, float y) const { return ScreenPoint(module->transform().TransformPoint({x, y, 0})); }
  size_t ChainLength() const { return module->meshDrawing()->meshList().size(); }

  // The extra 0.05 seconds carry the tick past the wait in FocusTransition, which sets isSelected
  // only afterwards; with the default 0.5 the tick is 0.55.
  void EnterCloseUp(bool touch) {
    Tap(ScreenPoint(*pointA), touch);
    world.Tick(module->_applyFocusTime + 0.05);
    ASSERT_TRUE(module->isSelected());
  }
};

TEST_F(WireDrawingTest, TheModuleKnowsItsPointsItsBoardAndStartsDark) {
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->moduleType, ModuleType::WireDrawing);
  ASSERT_EQ(module->interactableObjects.size(), 3U);
  EXPECT_EQ(module->interactableObjects[0].get(), pointA);
  EXPECT_EQ(module->interactableObjects[1].get(), pointB);
  // The board comes after the contact points, which keep their child order.
  EXPECT_EQ(module->interactableObjects[2].get(), &module->_flatCollider->object());
  EXPECT_EQ(pointA->tag, WireDrawing::POINT_TAG);
  EXPECT_EQ(module->_flatCollider->object().tag, WireDrawing::FLAT_TRIGGER_TAG);
  EXPECT_FALSE(module->_pointLight->enabled());
  EXPECT_NE(module->_lampMeshRenderer->material, module->_lampEnableMaterial);
}

// The parameter is true for touch and false for the mouse, since ReadPointer takes the two from
// different input.
class WireDrawingSolveTest : public WireDrawingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WireDrawingSolveTest, DrawingFromOnePointToTheOtherSolvesTheModuleOnceTheBombIsBack) {
  const bool touch = GetParam();
  host.tools = true;  // the drawn wire wants the hand, which is in it
  ASSERT_NE(module, nullptr);

  Tap(ScreenPoint(*pointA), touch);
  // FocusTransition makes its requests before it waits, so they are recorded while the module is
  // not yet selected.
  ASSERT_EQ(closeUps.moves.size(), 1U);
  EXPECT_EQ(closeUps.moves[0], module->_focusSettings[0].bombPosition);
  EXPECT_EQ(closeUps.turns.size(), 1U);
  EXPECT_EQ(host.cameraViewRequests, std::vector<float>{module->_focusSettings[0].cameraFov});
  EXPECT_TRUE(module->IsLockRotation());
  EXPECT_FALSE(module->isSelected());  // still on its way in
  world.Tick(module->_applyFocusTime + 0.05);
  ASSERT_TRUE(module->isSelected());

  const Vec2 middle = BoardPoint(0.0F, -0.015F);
  Press(ScreenPoint(*pointA), touch);
  EXPECT_TRUE(host.holding);  // the countdown stands still while the wire is drawn
  MoveTo(ScreenPoint(*pointA), middle, touch);
  EXPECT_GT(ChainLength(), 3U);
  EXPECT_FALSE(module->completed);

  // Reaching the other point solves it while the pointer is still down.
  MoveTo(middle, ScreenPoint(*pointB), touch);
  // CheckConnectable frees the hold, lights the lamp and starts the way back in one go; only the
  // completion waits for the transition.
  EXPECT_FALSE(host.holding);
  EXPECT_EQ(module->_lampMeshRenderer->material, module->_lampEnableMaterial);
  EXPECT_TRUE(module->_pointLight->enabled());
  EXPECT_EQ(closeUps.resets, 1);
  EXPECT_TRUE(host.completedModules.empty());  // reported once the bomb is back

  world.Tick(module->_applyFocusTime + 0.05);
  // Reaching the point already cleared the drawing flag, so this late release does not get to
  // CleanMeshDrawing and the wire survives.
  Release(ScreenPoint(*pointB), touch);
  EXPECT_EQ(host.completedModules, std::vector<std::string>{"wire_drawing"});
  EXPECT_FALSE(module->IsLockRotation());
  EXPECT_FALSE(module->isSelected());
  EXPECT_EQ(host.cameraViewRequests.back(), host.cameraView);
  EXPECT_GT(ChainLength(), 3U);  // the solved wire stays on the board

  // A solved module must neither open the close-up again nor report twice, so both counts stay at
  // one.
  Tap(ScreenPoint(*pointA), touch);
  world.Tick(1.0);
  EXPECT_EQ(host.completedModules.size(), 1U);
  EXPECT_EQ(closeUps.moves.size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(Pointer, WireDrawingSolveTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Touch" : "Mouse");
                         });

TEST_F(WireDrawingTest, ItsHintIsATapAWaitWhileTheCloseUpComesInAndADrag) {
  ASSERT_NE(module, nullptr);
  // Any number of steps other than one also reads as Wait, which is why the step count is asserted
  // separately.
  const auto verbOf = [&] {
    const SolveHint hint = module->GetSolveHint();
    return hint.steps.size() == 1U ? hint.steps[0].verb : SolveVerb::Wait;
  };
  ASSERT_EQ(module->GetSolveHint().steps.size(), 1U);
  EXPECT_EQ(verbOf(), SolveVerb::Tap);
  EXPECT_EQ(module->GetSolveHint().steps[0].target, module->object().Path());

  Tap(ScreenPoint(*pointA), false);
  EXPECT_EQ(verbOf(), SolveVerb::Wait) << "the bomb is still moving into the close-up";
  world.Tick(module->_applyFocusTime + 0.05);
  const SolveHint drag = module->GetSolveHint();
  ASSERT_EQ(drag.steps.size(), 1U);
  EXPECT_EQ(drag.steps[0].verb, SolveVerb::Drag);
  EXPECT_EQ(drag.steps[0].target, pointA->Path());
  EXPECT_EQ(drag.steps[0].to, pointB->Path());
}

// Interact returns at CheckTool, before a pose is chosen or the rotation is locked.
TEST_F(WireDrawingTest, WithToolsOnAnotherToolThanTheHandOpensNoCloseUp) {
  host.tools = true;
  host.currentTool = Tool::Cutter;
  Tap(ScreenPoint(*pointA), false);
  world.Tick(1.0);
  EXPECT_TRUE(closeUps.moves.empty());
  EXPECT_FALSE(module->isSelected());
  EXPECT_FALSE(module->IsLockRotation());
}

TEST_F(WireDrawingTest, ReleasingOnTheStartPointThrowsTheWireAwayUnsolved) {
  EnterCloseUp(true);
  const Vec2 a = ScreenPoint(*pointA);
  const Vec2 middle = BoardPoint(0.0F, -0.015F);
  Press(a, true);
  MoveTo(a, middle, true);
  ASSERT_GT(ChainLength(), 0U);
  // Coming back to the start does not solve the module, because CheckConnectable ignores the
  // selected point itself.
  MoveTo(middle, a, true);
  Release(a, true);

  EXPECT_EQ(ChainLength(), 0U);
  EXPECT_EQ(module->meshDrawing()->meshPartsParent()->childCount(), 0U);
  EXPECT_FALSE(host.holding);
  EXPECT_TRUE(module->isSelected());
  // A completion is reported only after the way back, so time must pass before its absence proves
  // anything.
  world.Tick(1.0);
  EXPECT_FALSE(module->completed);
  EXPECT_TRUE(host.completedModules.empty());
}

TEST_F(WireDrawingTest, LeavingTheBoardLosesTheWholeWireAtOnceAndKeepsTheDragHeld) {
  EnterCloseUp(false);
  const Vec2 a = ScreenPoint(*pointA);
  const Vec2 middle = BoardPoint(0.0F, -0.015F);
  const Vec2 beside = BoardPoint(0.0F, -0.4F);  // below the board's edge: nothing there
  Press(a, false);
  MoveTo(a, middle, false);
  ASSERT_GT(ChainLength(), 3U);

  MoveTo(middle, beside, false);
  EXPECT_EQ(ChainLength(), 0U);
  EXPECT_EQ(module->meshDrawing()->meshPartsParent()->childCount(), 0U);
  // Leaving the board clears the selected point but not the drawing flag; the hold therefore lasts
  // until the release below.
  EXPECT_TRUE(host.holding);

  // Without its start the drag draws nothing and solves nothing, even over the other point.
  MoveTo(beside, ScreenPoint(*pointB), false);
  EXPECT_EQ(ChainLength(), 0U);
  Release(ScreenPoint(*pointB), false);
  EXPECT_FALSE(host.holding);
  world.Tick(1.0);
  EXPECT_FALSE(module->completed);
}

TEST_F(WireDrawingTest, APressBesideTheBombLeavesTheCloseUpUnsolved) {
  EnterCloseUp(false);
  // A screen position whose ray meets nothing on the "Bomb" layer, which Update takes as the wish
  // to leave.
  Tap({30.0F, 30.0F}, false);
  EXPECT_EQ(closeUps.resets, 1);
  // The reset is requested on the press, but the selection and the rotation lock are given up only
  // after the wait.
  world.Tick(module->_applyFocusTime + 0.05);
  EXPECT_FALSE(module->isSelected());
  EXPECT_FALSE(module->IsLockRotation());
  EXPECT_FALSE(module->completed);
  EXPECT_EQ(host.cameraViewRequests.back(), host.cameraView);
}

TEST_F(WireDrawingTest, ATapOnTheBoardDuringTheCloseUpDoesNotEnterItAgain) {
  EnterCloseUp(false);
  // This spot is on the bomb but on no contact point, so the press neither leaves nor starts a
  // drag, and Interact returns because the module is selected. The one recorded move is from
  // EnterCloseUp.
  Tap(BoardPoint(0.1F, -0.15F), false);
  world.Tick(1.0);
  EXPECT_EQ(closeUps.moves.size(), 1U);
  EXPECT_EQ(closeUps.resets, 0);
  EXPECT_TRUE(module->isSelected());
}

TEST_F(WireDrawingTest, TimeOverDropsTheCloseUpAlsoOnItsWayIn) {
  EnterCloseUp(false);
  // No tick follows, because dropping a finished close-up clears the selection and the lock at
  // once.
  module->TimeOver();
  EXPECT_EQ(closeUps.resets, 1);
  EXPECT_FALSE(module->isSelected());
  EXPECT_FALSE(module->IsLockRotation());

  // Tapped again, then time runs out before the bomb has arrived.
  Tap(ScreenPoint(*pointA), false);
  ASSERT_TRUE(module->focusIsChangingNow());
  module->GameOver();
  // Longer than the transition: had its routine not been stopped, it would have set isSelected by
  // now.
  world.Tick(1.0);
  EXPECT_EQ(closeUps.resets, 2);
  EXPECT_FALSE(module->isSelected());
  EXPECT_FALSE(module->IsLockRotation());
}

TEST_F(WireDrawingTest, TheCloseUpPoseNearestToHowTheBombIsTurnedIsUsed) {
  // Turned by 20 degrees, the bomb is 20 from the first pose and 10 from the second, so the second
  // one's position and view are requested.
  bomb->transform().SetLocalEulerAngles({0, 20, 0});
  module->_focusSettings = {FocusSettings{{0, 0, 1}, {0, 0, 0}, 3.0F}, FocusSettings{{0, 0, 2}, {0, 30, 0}, 4.0F}};
  Tap(ScreenPoint(*pointA), false);
  ASSERT_EQ(closeUps.moves.size(), 1U);
  EXPECT_EQ(closeUps.moves[0], Vec3(0, 0, 2));
  EXPECT_EQ(host.cameraViewRequests, std::vector<float>{4.0F});
}

// One bomb rotation in degrees and the index of the pose expected for it.
struct PoseCase {
  const char* name;
  Vec3 bombRotation;
  int pose;
};

class WireDrawingPoseTest : public WireDrawingTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(WireDrawingPoseTest, ClosestPoseByAngleAndTheEarlierOnATie) {
  // Only the rotations matter to ClosestFocusIndex, so positions and views are left at zero.
  module->_focusSettings = {FocusSettings{{}, {0, 0, 0}, 0}, FocusSettings{{}, {0, 90, 0}, 0},
                            FocusSettings{{}, {0, 180, 0}, 0}, FocusSettings{{}, {90, 0, 0}, 0}};
  EXPECT_EQ(module->ClosestFocusIndex(engine::QuatFromEulerDegrees(GetParam().bombRotation)), GetParam().pose);
}

// At -170 degrees the bomb is 10 from the pose at 180, as the angle is measured the short way
// round. At 45 it is equally far from 0 and 90, and a later pose wins only if it is closer by more
// than the tolerance, so index 0 stays.
INSTANTIATE_TEST_SUITE_P(Cases, WireDrawingPoseTest,
                         ::testing::Values(PoseCase{"Resting", {0, 10, 0}, 0}, PoseCase{"QuarterTurn", {0, 80, 0}, 1},
                                           PoseCase{"Behind", {0, -170, 0}, 2}, PoseCase{"TiltedUp", {70, 0, 0}, 3},
                                           PoseCase{"TieTakesTheEarlier", {0, 45, 0}, 0}),
                         [](const ::testing::TestParamInfo<PoseCase>& info) { return std::string(info.param.name); });

// With index -1, Interact logs an error and returns before it locks the rotation; otherwise the
// bomb would be stuck without a close-up to leave.
TEST_F(WireDrawingTest, AModuleWithoutPosesStaysOutOfTheCloseUp) {
  module->_focusSettings.clear();
  EXPECT_EQ(module->ClosestFocusIndex(engine::Quat(1, 0, 0, 0)), -1);
  Tap(ScreenPoint(*pointA), false);
  world.Tick(1.0);
  EXPECT_TRUE(closeUps.moves.empty());
  EXPECT_FALSE(module->IsLockRotation());
}

}  // namespace
}  // namespace game
