/*
 * Covers the drag arithmetic on its own, then the turning about world axes, then whole input
 * sequences. The input tests queue events, tick the world so that a new frame sees them, and let
 * Step turn a real bomb object. Expected rotations are built independently with About and compared
 * as quaternions, at a sensitivity of 0.5 degrees per pixel.
 */
#include "game/levels/input/bomb_turning.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace game {
namespace {

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

Quat About(Vec3 axis, float degrees) {
  return glm::angleAxis(glm::radians(degrees), axis);
}

// A quaternion and its negative describe the same rotation, so the absolute dot product is
// compared with 1.
void ExpectSameRotation(const Quat& actual, const Quat& expected) {
  EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0F, 1e-6F)
      << "actual " << actual.w << " " << actual.x << " " << actual.y << " " << actual.z;
}

// One row of the drag table: a movement in pixels, the inversion flag and the Euler degrees
// expected at sensitivity 0.5.
struct DragCase {
  Vec2 delta;
  bool inverted;
  Vec3 turn;
};

TEST(BombTurningTest, DragTurnsAboutTheAxisItMostlyRunsAcross) {
  const DragCase cases[] = {
      {{10, 4}, false, {0, -5, 0}},       // mostly sideways: about the vertical only
      {{4, 10}, false, {5, 0, 0}},        // mostly upwards: about the horizontal only
      {{5, 5}, false, {2.5F, -2.5F, 0}},  // a true diagonal keeps both
      {{-6, 2}, false, {0, 3, 0}},       {{10, 4}, true, {0, 5, 0}}, {{4, 10}, true, {-5, 0, 0}},
      {{5, 5}, true, {-2.5F, 2.5F, 0}},  {{0, 0}, false, {0, 0, 0}},
  };
  for (const DragCase& c : cases) {
    const Vec3 turn = BombTurning::TurnFor(c.delta, c.inverted, 0.5F);
    EXPECT_FLOAT_EQ(turn.x, c.turn.x) << c.delta.x << "," << c.delta.y << " inverted " << c.inverted;
    EXPECT_FLOAT_EQ(turn.y, c.turn.y) << c.delta.x << "," << c.delta.y << " inverted " << c.inverted;
    EXPECT_FLOAT_EQ(turn.z, 0.0F);
  }
}

TEST(BombTurningTest, TurnsAboutTheWorldAxesNotTheBombsOwn) {
  engine::World world;
  engine::Object* parent = world.CreateObject("table");
  // The tilted parent and the bomb's own quarter turn make world, parent and own axes all differ,
  // so turning in the wrong space would give another result.
  parent->transform().SetLocalRotation(About({0, 0, 1}, 30.0F));
  engine::Object* bomb = world.CreateObject("bomb", parent);
  bomb->transform().SetLocalRotation(About({1, 0, 0}, 90.0F));
  const Quat before = bomb->transform().rotation();

  BombTurning::Turn(bomb->transform(), {0, -5, 0});

  // Multiplying on the left applies the new turn after the existing rotation, about the world's
  // axis; on the right it would be about the bomb's own.
  ExpectSameRotation(bomb->transform().rotation(), About({0, 1, 0}, -5.0F) * before);
}

class BombTurningInputTest : public ::testing::Test {
 protected:
  // Plays one frame: the tick advances frameCount, and Step then reads the input of that frame.
  // Events must be queued before the call.
  BombTurning::Pointer Frame() {
    world.TickFrames(1);
    return turning.Step(bomb->transform(), world.input(), world.time().frameCount, false, 0.5F);
  }

  engine::World world;
  // Built from world, so it has to be declared after it.
  engine::Object* bomb = world.CreateObject("bomb");
  BombTurning turning;
};

TEST_F(BombTurningInputTest, FirstTouchDragTurnsTheBomb) {
  world.input().QueueTouch(0, engine::TouchPhase::Began, {500, 500});
  const BombTurning::Pointer down = Frame();
  EXPECT_TRUE(down.present);
  EXPECT_TRUE(down.began);
  EXPECT_FALSE(down.delta);

  // The finger moves by (10, 4), mostly sideways, so only -10 * 0.5 = -5 degrees about the
  // vertical remain.
  world.input().QueueTouch(0, engine::TouchPhase::Moved, {510, 504});
  const BombTurning::Pointer moved = Frame();
  EXPECT_FALSE(moved.began);
  ASSERT_TRUE(moved.delta);
  ExpectSameRotation(bomb->transform().rotation(), About({0, 1, 0}, -5.0F));

  // A second finger moving does not turn the bomb; only the first one does.
  world.input().QueueTouch(1, engine::TouchPhase::Began, {100, 100});
  Frame();
  world.input().QueueTouch(1, engine::TouchPhase::Moved, {100, 200});
  EXPECT_FALSE(Frame().delta);
  ExpectSameRotation(bomb->transform().rotation(), About({0, 1, 0}, -5.0F));
}

TEST_F(BombTurningInputTest, HeldMouseDragsLikeATouchWithoutJumpsAfterAPause) {
  world.input().QueueMouseMove({300, 300});
  world.input().QueueMouseButton(0, true, {300, 300});
  const BombTurning::Pointer down = Frame();
  EXPECT_TRUE(down.present && down.began);

  // A move of (4, 10) is mostly vertical and gives 10 * 0.5 = 5 degrees about the horizontal axis.
  world.input().QueueMouseMove({304, 310});
  Frame();
  ExpectSameRotation(bomb->transform().rotation(), About({1, 0, 0}, 5.0F));
  const Quat afterDrag = bomb->transform().rotation();

  // Frames in which nobody asks for a step (a module holds the input) must not pile up
  // into one large turn when stepping resumes.
  world.input().QueueMouseMove({600, 310});
  // Ticking without Step leaves a gap in the frame numbers, so the next reading no longer follows
  // directly on the last one.
  world.TickFrames(3);
  world.input().QueueMouseMove({600, 320});
  // This step only records (600, 320). Measured from the last read position, (304, 310), the drag
  // would have been 296 pixels sideways.
  Frame();
  ExpectSameRotation(bomb->transform().rotation(), afterDrag);
  // Two consecutive readings now exist, so the 10 pixels upwards turn the bomb by another 5
  // degrees.
  world.input().QueueMouseMove({600, 330});
  Frame();
  ExpectSameRotation(bomb->transform().rotation(), About({1, 0, 0}, 5.0F) * afterDrag);

  // Moving the mouse without the button does not turn, and is not a pointer.
  world.input().QueueMouseButton(0, false, {600, 330});
  Frame();
  const Quat released = bomb->transform().rotation();
  world.input().QueueMouseMove({700, 330});
  EXPECT_FALSE(Frame().present);
  ExpectSameRotation(bomb->transform().rotation(), released);
}

TEST_F(BombTurningInputTest, ASecondStepInTheSameFrameDoesNotTurnAgain) {
  world.input().QueueTouch(0, engine::TouchPhase::Began, {500, 500});
  Frame();
  world.input().QueueTouch(0, engine::TouchPhase::Moved, {510, 504});
  Frame();
  // Calls Step directly because Frame would tick on to a new frame. The cached pointer still
  // carries its delta, but the turn stays at -5 degrees instead of reaching -10.
  const BombTurning::Pointer again =
      turning.Step(bomb->transform(), world.input(), world.time().frameCount, false, 0.5F);
  EXPECT_TRUE(again.delta);
  ExpectSameRotation(bomb->transform().rotation(), About({0, 1, 0}, -5.0F));
}

}  // namespace
}  // namespace game
