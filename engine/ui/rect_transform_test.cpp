/*
 * Checks the placement arithmetic against screen positions worked out by hand. A table of cases
 * covers anchors, pivots and canvas scaling. Single tests then cover turned and scaled parents,
 * the setters, the safe area and the scaler's Expand mode. Apart from the last, which needs only a
 * scaler, they place elements under the fixture's canvas and read the corners back in pixels, so
 * canvas scale and placement are tested together.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/ui/safe_area.h"
#include "engine/ui/ui_test_fixture.h"

namespace engine::testing {
namespace {

// The screen and scaler setup, the five placement fields in canvas units, and the two opposite
// corners they must give in pixels.
struct CornerCase {
  const char* name;
  int screenWidth;
  int screenHeight;
  float match;
  Vec2 anchorMin;
  Vec2 anchorMax;
  Vec2 pivot;
  Vec2 anchoredPosition;
  Vec2 sizeDelta;
  Vec2 lowerLeft;   // expected, screen pixels
  Vec2 upperRight;  // expected, screen pixels
};

class RectCornerTest : public UiTest, public ::testing::WithParamInterface<CornerCase> {};

// The table runs through plain centring, stretching and pivots off the centre. For example, a
// pivot of (0, 1) on the centre anchor makes the rectangle hang to the right of and below (540,
// 960), from (540, 910) to (640, 960).
TEST_P(RectCornerTest, CornersInScreenPixels) {
  const CornerCase& c = GetParam();
  SetScreen(c.screenWidth, c.screenHeight);
  // 0 follows the screen width and 1 the height. It matters only where the screen's shape differs
  // from the reference, as in the landscape cases.
  scaler->matchWidthOrHeight = c.match;
  auto* rt = world.CreateObject("e", canvasObject)->AddComponent<RectTransform>();
  rt->anchorMin = c.anchorMin;
  rt->anchorMax = c.anchorMax;
  rt->pivot = c.pivot;
  rt->anchoredPosition = c.anchoredPosition;
  // For stretched anchors this is a difference to the parent's size: -100 leaves 50 units on each
  // side, which is 25 pixels at half scale.
  rt->sizeDelta = c.sizeDelta;

  const auto corners = rt->GetWorldCorners();
  // In the landscape case matching the width, 9 units are 9 * 16 / 9 = 16 pixels and 90 units are
  // 160, so the x range is 16 to 176. Matching the height, 20 units are 11.25 pixels, which puts
  // the right edge at 1920 - 11.25 = 1908.75.
  ExpectNear(corners[0], c.lowerLeft);
  ExpectNear(corners[2], c.upperRight);
  // Nothing is turned in these cases, so the other two corners share their coordinates with the
  // first two. This also pins down the order of the corners.
  ExpectNear(corners[1], {c.lowerLeft.x, c.upperRight.y});
  ExpectNear(corners[3], {c.upperRight.x, c.lowerLeft.y});
}

// Reference resolution 1080x1920. At 540x960 one canvas unit is half a pixel; in landscape
// 1920x1080 matching the width gives 16/9 px per unit, matching the height 0.5625.
INSTANTIATE_TEST_SUITE_P(Anchors, RectCornerTest,
                         ::testing::Values(CornerCase{"centred",
                                                      1080,
                                                      1920,
                                                      0,
                                                      {0.5F, 0.5F},
                                                      {0.5F, 0.5F},
                                                      {0.5F, 0.5F},
                                                      {0, 0},
                                                      {200, 100},
                                                      {440, 910},
                                                      {640, 1010}},
                                           CornerCase{"centredHalfScreen",
                                                      540,
                                                      960,
                                                      0,
                                                      {0.5F, 0.5F},
                                                      {0.5F, 0.5F},
                                                      {0.5F, 0.5F},
                                                      {0, 0},
                                                      {200, 100},
                                                      {220, 455},
                                                      {320, 505}},
                                           CornerCase{"stretchedWithMargins",
                                                      540,
                                                      960,
                                                      0,
                                                      {0, 0},
                                                      {1, 1},
                                                      {0.5F, 0.5F},
                                                      {0, 0},
                                                      {-100, -100},
                                                      {25, 25},
                                                      {515, 935}},
                                           CornerCase{"stretchOffsetKeepsSize",
                                                      1080,
                                                      1920,
                                                      0,
                                                      {0, 0},
                                                      {1, 0},
                                                      {0.5F, 0},
                                                      {30, 40},
                                                      {-60, 200},
                                                      {60, 40},
                                                      {1080, 240}},
                                           CornerCase{"topRightLandscapeMatchHeight",
                                                      1920,
                                                      1080,
                                                      1,
                                                      {1, 1},
                                                      {1, 1},
                                                      {1, 1},
                                                      {-20, -20},
                                                      {100, 100},
                                                      {1852.5F, 1012.5F},
                                                      {1908.75F, 1068.75F}},
                                           CornerCase{"lowerLeftLandscapeMatchWidth",
                                                      1920,
                                                      1080,
                                                      0,
                                                      {0, 0},
                                                      {0, 0},
                                                      {0, 0},
                                                      {9, 9},
                                                      {90, 45},
                                                      {16, 16},
                                                      {176, 96}},
                                           CornerCase{"pivotShiftsRect",
                                                      1080,
                                                      1920,
                                                      0,
                                                      {0.5F, 0.5F},
                                                      {0.5F, 0.5F},
                                                      {0, 1},
                                                      {0, 0},
                                                      {100, 50},
                                                      {540, 910},
                                                      {640, 960}}),
                         [](const ::testing::TestParamInfo<CornerCase>& info) { return std::string(info.param.name); });

TEST_F(UiTest, ConstantPixelSizeUsesItsFactorAtAnyScreen) {
  SetScreen(720, 1280);
  scaler->uiScaleMode = ScaleMode::ConstantPixelSize;
  // Two pixels per unit, so the canvas measures 720 / 2 = 360 by 1280 / 2 = 640 units.
  scaler->scaleFactor = 2.0F;
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0F);
  // The canvas object is the root, so this is the canvas's own frame, in units and not in pixels.
  const Rect root = RectTransform::FrameOf(*canvasObject).rect;
  EXPECT_FLOAT_EQ(root.width, 360.0F);
  EXPECT_FLOAT_EQ(root.height, 640.0F);
  auto* rt = AddRect("e", nullptr, {10, 20}, {30, 40});
  // The upper-right corner is at (10 + 30, 20 + 40) units, doubled to pixels.
  ExpectNear(rt->GetWorldCorners()[2], {80, 120});
}

TEST_F(UiTest, ParentScaleAndRotationCarryToChildren) {
  scaler->uiScaleMode = ScaleMode::ConstantPixelSize;
  auto* parent = world.CreateObject("p", canvasObject)->AddComponent<RectTransform>();
  parent->sizeDelta = {200, 100};  // centred at (540, 960)
  // The scale works around the pivot in the parent's centre, so the parent grows equally to all
  // sides.
  parent->transform().SetLocalScale({2, 2, 1});
  auto* child = world.CreateObject("c", &parent->object())->AddComponent<RectTransform>();
  child->anchorMin = {0, 0};
  // Anchors from 0 to 0.5 with no sizeDelta make the child half the parent's size, 100x50 units.
  // The parent's scale doubles that to 200x100 pixels.
  child->anchorMax = {0.5F, 0.5F};
  child->sizeDelta = {0, 0};
  // The parent spans (340, 860)-(740, 1060) on screen; the child is its lower-left quarter.
  ExpectNear(child->GetWorldCorners()[0], {340, 860});
  ExpectNear(child->GetWorldCorners()[2], {540, 960});

  // The scale is reset first, so that the corners below show the turn alone.
  parent->transform().SetLocalScale({1, 1, 1});
  parent->transform().SetLocalEulerAngles({0, 0, 90});
  // Turning a quarter counter-clockwise sends the local lower-left (-100, -50) to (50, -100).
  ExpectNear(parent->GetWorldCorners()[0], {590, 860});
  // After the quarter turn the parent reaches 50 pixels sideways and 100 up and down. The offset
  // (45, 95) is inside only because of the turn, and (95, 45) would be inside only without it.
  EXPECT_TRUE(parent->ContainsScreenPoint({540 + 45, 960 + 95}));
  EXPECT_FALSE(parent->ContainsScreenPoint({540 + 95, 960 + 45}));
}

TEST_F(UiTest, SetSizeWithCurrentAnchorsKeepsAnchors) {
  // Half the reference resolution: sizes are given in canvas units, so the results must not depend
  // on the pixel count.
  SetScreen(540, 960);
  auto* rt = world.CreateObject("e", canvasObject)->AddComponent<RectTransform>();
  rt->anchorMin = {0.25F, 0.5F};
  // The anchors are apart in x but meet in y. One call has to subtract the stretched part, while
  // the other stores the size as it is.
  rt->anchorMax = {0.75F, 0.5F};
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 80);
  EXPECT_FLOAT_EQ(rt->sizeDelta.x, 300.0F - 540.0F);  // the anchors span half of 1080 units
  EXPECT_FLOAT_EQ(rt->sizeDelta.y, 80.0F);
  // Reading the width back adds the stretched part again: 540 - 240 = 300.
  EXPECT_FLOAT_EQ(rt->rect().width, 300.0F);
  EXPECT_FLOAT_EQ(rt->rect().height, 80.0F);
}

TEST_F(UiTest, SetScreenPositionPutsPivotOnPoint) {
  SetScreen(540, 960);
  auto* parent = AddRect("p", nullptr, {100, 200}, {400, 400});
  // With a turned parent on a half-scale canvas, the target has to go through the inverse of the
  // parent's whole matrix; subtracting positions would miss it.
  parent->transform().SetLocalEulerAngles({0, 0, 30});
  auto* rt = AddRect("c", &parent->object(), {0, 0}, {10, 10});
  rt->pivot = {0.5F, 0.5F};
  rt->SetScreenPosition({123, 456});
  // The tolerance leaves room for rounding in the sine, the cosine and the matrix inverse.
  ExpectNear(rt->screenPosition(), {123, 456}, 0.01F);
}

TEST_F(UiTest, SafeAreaFitsTheUnsafeInsets) {
  // The rectangle is measured from the bottom: it starts at 90 and ends at 90 + 1740 = 1830, which
  // leaves 90 pixels at the top of a 1920 high screen.
  world.screen().safeArea = {0, 90, 1080, 1740};  // notch on top, bar at the bottom
  auto* rt = world.CreateObject("safe", canvasObject)->AddComponent<RectTransform>();
  rt->object().AddComponent<SafeArea>();
  // No frame has run yet, so the component must already fit the area once it is added.
  ExpectNear(rt->GetWorldCorners()[0], {0, 90});
  ExpectNear(rt->GetWorldCorners()[2], {1080, 1830});

  SetScreen(1920, 1080);  // rotated: the safe area follows in the next frame
  world.screen().safeArea = {100, 0, 1720, 1080};
  // The screen values are only written above. The new area is checked after a frame, which gives
  // the component its chance to follow.
  world.TickFrames(1);
  ExpectNear(rt->GetWorldCorners()[0], {100, 0});
  // The right edge is 100 + 1720 = 1820, so 100 pixels stay free on both sides of the 1920 wide
  // screen.
  ExpectNear(rt->GetWorldCorners()[2], {1820, 1080});
}

// Expand keeps the whole reference resolution on screen at any aspect ratio: the shorter
// side decides, and the canvas grows along the longer one.
TEST(CanvasScalerExpand, TheReferenceFitsInsideTheScreenOnBothAxes) {
  // The scaler is used on its own, because ScaleFactorFor gets the screen size as an argument and
  // needs no canvas or world here.
  CanvasScaler scaler;
  scaler.uiScaleMode = ScaleMode::Expand;
  scaler.referenceResolution = Vec2(1080.0F, 1920.0F);
  EXPECT_FLOAT_EQ(scaler.ScaleFactorFor({1080.0F, 1920.0F}), 1.0F);
  // The screen has the shape of the reference, so both axes give the same factor of two thirds.
  EXPECT_FLOAT_EQ(scaler.ScaleFactorFor({720.0F, 1280.0F}), 720.0F / 1080.0F);
  // The width alone would allow 1920 / 1080, but then the 1920 units of height would not fit into
  // 1080 pixels. The smaller factor, 0.5625, wins.
  EXPECT_FLOAT_EQ(scaler.ScaleFactorFor({1920.0F, 1080.0F}), 1080.0F / 1920.0F);
  // The height would allow 1.25, the width only 1. The factor stays 1 and the canvas becomes 2400
  // units high.
  EXPECT_FLOAT_EQ(scaler.ScaleFactorFor({1080.0F, 2400.0F}), 1.0F) << "a tall phone keeps the reference width";
}

}  // namespace
}  // namespace engine::testing
