/*
 * Drives a ScrollRect with simulated touches, wheel input and direct calls, then checks the
 * content's corners, its normalized position and the clicks on a button inside it. The viewport
 * spans 100 to 500 vertically and the content is 1000 high, so 600 units are hidden and the
 * content's top ranges from 500 to 1100. The fixture turns inertia off so that positions follow
 * directly from the input; the flick test turns it back on.
 */
#include "engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/ui_test_fixture.h"

namespace engine::testing {
namespace {

/// A 400x400 viewport at (100, 100) holding a 400x1000 content pinned to its top, with a
/// button in the content's top row.
class ScrollRectTest : public UiTest {
 protected:
  ScrollRectTest() {
    Image* view = AddImage("scroll", nullptr, {100, 100}, {400, 400});
    view->object().AddComponent<RectMask2D>();
    scroll = view->object().AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->inertia = false;
    content = AddRect("content", &view->object(), {0, 0}, {400, 1000});
    // Anchoring and pivoting at the top left keeps the top edge fixed when a test changes the
    // content's height.
    content->anchorMin = content->anchorMax = content->pivot = {0, 1};
    scroll->content = content;
    // At rest this row covers y 400 to 500 on screen, so touches starting at (300, 450) land on
    // the button.
    Image* rowImage = AddImage("row", &content->object(), {0, 900}, {400, 100});
    rowImage->object().AddComponent<Button>()->AddListener([this] { ++clicks; });
    scroll->onValueChanged.Add([this](Vec2 v) { changes.push_back(v.y); });
  }
  // Corner 1 is on the top edge; corner 0, used in the tests, is on the bottom edge.
  [[nodiscard]] float contentTop() const { return content->GetWorldCorners()[1].y; }

  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  int clicks = 0;
  std::vector<float> changes;
};

TEST_F(ScrollRectTest, StartsAtTheTop) {
  EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1.0F);
  EXPECT_FLOAT_EQ(contentTop(), 500.0F);
}

TEST_F(ScrollRectTest, DraggingScrollsAndCancelsTheButtonClick) {
  // Press on the button, drag up by 310 px: the first 10 px cross the drag threshold.
  TouchDragTo(1, {300, 450}, {300, 760}, 31);
  EXPECT_TRUE(scroll->isDragging());
  EXPECT_NEAR(contentTop(), 800.0F, 0.01F);
  EXPECT_NEAR(scroll->normalizedPosition().y, 0.5F, 0.001F);  // 300 of 600 hidden units
  TouchRelease(1, {300, 760});
  EXPECT_FALSE(scroll->isDragging());
  EXPECT_EQ(clicks, 0) << "a drag is not a click";
  ASSERT_FALSE(changes.empty());
  EXPECT_NEAR(changes.back(), 0.5F, 0.001F);
}

TEST_F(ScrollRectTest, SmallMovesStillClick) {
  // The pointer travels about 7.8 px, short of the 10 px that start a drag.
  TouchDragTo(1, {300, 450}, {306, 455}, 3);
  TouchRelease(1, {306, 455});
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1.0F);
}

TEST_F(ScrollRectTest, ClampedContentStopsAtTheEdges) {
  TouchDragTo(1, {300, 150}, {300, 1900}, 10);  // far more than the 600 hidden units
  EXPECT_NEAR(scroll->normalizedPosition().y, 0.0F, 0.001F);
  EXPECT_NEAR(content->GetWorldCorners()[0].y, 100.0F, 0.01F) << "the content's bottom meets the viewport's";
  // The finger is still down. This point lies below the start of the drag, so the target falls
  // past the top edge and clamping holds it at 500.
  world.input().QueueTouch(1, TouchPhase::Moved, {300, 0});
  world.TickFrames(1);
  EXPECT_NEAR(scroll->normalizedPosition().y, 1.0F, 0.001F);
  EXPECT_NEAR(contentTop(), 500.0F, 0.01F);
}

TEST_F(ScrollRectTest, ElasticContentSpringsBack) {
  scroll->movementType = MovementType::Elastic;
  TouchDragTo(1, {300, 450}, {300, 200}, 5);  // pulling down past the top edge
  const float pulled = contentTop();
  EXPECT_LT(pulled, 500.0F);
  // Following the finger one to one, the full 250 px pull would bring the top down to 250.
  EXPECT_GT(pulled, 250.0F) << "the overshoot is damped";
  TouchRelease(1, {300, 200});
  world.TickFrames(60);
  EXPECT_NEAR(contentTop(), 500.0F, 0.01F);
}

TEST_F(ScrollRectTest, InertiaGlidesAfterAFlickThenStops) {
  scroll->inertia = true;
  TouchDragTo(1, {300, 150}, {300, 350}, 4);  // fast: 50 px a frame
  TouchRelease(1, {300, 350});
  const float atRelease = scroll->normalizedPosition().y;
  world.TickFrames(5);
  // Lower values are further down the list, which is where an upward flick leads.
  EXPECT_LT(scroll->normalizedPosition().y, atRelease) << "keeps moving";
  world.TickFrames(600);
  // The velocity reaches exactly zero either through the cutoff at low speed or by hitting an
  // edge.
  EXPECT_EQ(scroll->velocity(), Vec2(0.0F));
  EXPECT_GE(scroll->normalizedPosition().y, 0.0F);
  EXPECT_LE(scroll->normalizedPosition().y, 1.0F);
}

TEST_F(ScrollRectTest, NormalizedPositionCanBeSet) {
  scroll->SetNormalizedPosition({0, 0});
  EXPECT_NEAR(content->GetWorldCorners()[0].y, 100.0F, 0.01F);
  scroll->SetVerticalNormalizedPosition(0.25F);
  // A position of 0.25 leaves 150 of the 600 hidden units below the view and 450 above it.
  EXPECT_NEAR(contentTop(), 500.0F + 450.0F, 0.01F);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25F, 0.0001F);
  // No frame runs in this test, so the two entries come from the two setter calls alone.
  EXPECT_EQ(changes, (std::vector<float>{0.0F, 0.25F}));
}

TEST_F(ScrollRectTest, ContentSmallerThanTheViewStaysPut) {
  // The anchors coincide, so sizeDelta is the size itself. ContentBounds extends the 300 units
  // downwards by 100 to fill the view, which leaves nothing hidden and a position of 0.
  content->sizeDelta = {400, 300};
  EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0.0F);
  TouchDragTo(1, {300, 450}, {300, 200}, 5);
  EXPECT_NEAR(contentTop(), 500.0F, 0.01F) << "nothing to scroll";
}

TEST_F(ScrollRectTest, MouseWheelScrollsWithinBounds) {
  world.input().QueueMouseMove({300, 300});
  world.input().QueueScroll(-2.0F);  // towards the user: further down the list
  world.TickFrames(1);
  EXPECT_NEAR(contentTop(), 500.0F + 2 * scroll->scrollSensitivity, 0.01F);
  // Five notches ask for 300 units back, but only 120 had been scrolled.
  world.input().QueueScroll(5.0F);
  world.TickFrames(1);
  EXPECT_NEAR(contentTop(), 500.0F, 0.01F) << "clamped at the top";
  world.input().QueueMouseMove({700, 700});
  world.input().QueueScroll(-2.0F);
  world.TickFrames(1);
  EXPECT_NEAR(contentTop(), 500.0F, 0.01F) << "the wheel outside the view does nothing";
}

}  // namespace
}  // namespace engine::testing
