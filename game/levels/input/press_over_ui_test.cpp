/*
 * Feeds queued mouse and touch input to a world and checks whether the press counts as being over
 * the interface. The fixture lays out one button covering x 100 to 300 and y 100 to 200, and the
 * tests press inside and outside it. Queued input is read only after a tick, so each check follows
 * one.
 */
#include "game/levels/input/press_over_ui.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/ui_test_fixture.h"

namespace game {
namespace {

using engine::Vec2;

class PressOverUiTest : public engine::testing::UiTest {
 protected:
  PressOverUiTest() {
    engine::Image* image = AddImage("play", nullptr, {100, 100}, {200, 100});
    image->object().AddComponent<engine::Button>();
  }
};

struct PressCase {
  bool touch;
  Vec2 at;
  bool overUi;
};

TEST_F(PressOverUiTest, PressOnAButtonIsOverTheInterfaceAndOnEmptySpaceIsNot) {
  const PressCase cases[] = {
      {false, {150, 150}, true},
      {false, {700, 900}, false},
      {true, {150, 150}, true},
      {true, {700, 900}, false},
  };
  for (const PressCase& c : cases) {
    if (c.touch) {
      world.input().QueueTouch(4, engine::TouchPhase::Began, c.at);
    } else {
      world.input().QueueMouseButton(0, true, c.at);
    }
    world.TickFrames(1);
    EXPECT_EQ(IsPressOverUi(world), c.overUi) << (c.touch ? "touch" : "mouse") << " at " << c.at.x << "," << c.at.y;
    // Lift it and park the mouse in empty space for the next case.
    if (c.touch) {
      world.input().QueueTouch(4, engine::TouchPhase::Ended, c.at);
    } else {
      world.input().QueueMouseButton(0, false, c.at);
    }
    // The cases share one world, so a pointer left over the button would make the next empty-space
    // case fail.
    world.input().QueueMouseMove({1000, 1800});
    world.TickFrames(2);
    EXPECT_FALSE(IsPressOverUi(world));
  }
}

TEST_F(PressOverUiTest, AnyFingerOverTheInterfaceCounts) {
  world.input().QueueTouch(0, engine::TouchPhase::Began, {700, 900});
  // Only the second finger is on the button, so testing just the first touch would fail here.
  world.input().QueueTouch(1, engine::TouchPhase::Began, {250, 120});
  world.TickFrames(1);
  EXPECT_TRUE(IsPressOverUi(world));
}

TEST(PressOverUiWithoutCanvasTest, AWorldWithoutInterfaceHasNothingToPressOn) {
  engine::World world;
  world.input().QueueMouseButton(0, true, {10, 10});
  world.TickFrames(1);
  EXPECT_FALSE(IsPressOverUi(world));
}

}  // namespace
}  // namespace game
