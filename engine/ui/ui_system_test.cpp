/*
 * Checks the draw lists that whole frames produce, from layout to queue. The fixture builds
 * elements on a canvas, a tick runs the systems, and DrawCapture copies the queue so that the test
 * can inspect it afterwards. The cases cover scaling, group alpha, canvas order, clipping and
 * graphics that draw nothing.
 */
#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>

#include "engine/core/draw_queue.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_fixture.h"

namespace engine::testing {
namespace {

/// Keeps what was queued for drawing (the queue is cleared at the end of every frame).
struct DrawCapture : WorldSystem {
  std::vector<UiDrawList> lists;
  // Copies the lists rather than pointing at them, since the queue's own are gone once the tick
  // returns.
  void Render(World& world) override { lists = world.GetSystem<DrawQueue>()->canvases; }
};

class UiSystemTest : public UiTest {
 protected:
  // The base fixture has already added UiSystem, so the capture comes after it in order and sees
  // the lists that its Render queued in the same frame.
  UiSystemTest() {
    queue = world.AddSystem(std::make_unique<DrawQueue>());
    capture = world.AddSystem(std::make_unique<DrawCapture>());
  }
  DrawQueue* queue = nullptr;
  DrawCapture* capture = nullptr;
};

TEST_F(UiSystemTest, DrawListFollowsHierarchyWithGroupAlpha) {
  SetScreen(540, 960);  // half the reference size: 0.5 px per unit
  Image* panel = AddImage("panel", nullptr, {100, 200}, {400, 300});
  panel->sprite = "ui/panel";
  panel->color = {1, 0, 0, 0.8F};
  panel->cornerRadius = 24;
  // Group alphas multiply down the tree: the panel gets 0.8 * 0.5 = 0.4, and the title, with an
  // opaque colour inside both groups, gets 0.5 * 0.5 = 0.25.
  panel->object().AddComponent<CanvasGroup>()->alpha = 0.5F;
  auto* titleRect = AddRect("title", &panel->object(), {0, 200}, {400, 100});
  titleRect->object().AddComponent<CanvasGroup>()->alpha = 0.5F;
  auto* title = titleRect->object().AddComponent<Text>();
  title->text = "Settings";
  title->fontSize = 40;
  title->bold = true;
  title->alignment = TextAnchor::UpperLeft;
  Image* bar = AddImage("bar", &panel->object(), {0, 0}, {400, 20});
  bar->type = ImageType::Filled;
  bar->fillMethod = ImageFill::Horizontal;
  bar->fillAmount = 0.3F;
  // An inactive object adds no item, which is why three are expected from four elements.
  AddImage("hidden", &panel->object(), {0, 0}, {10, 10})->object().SetActive(false);
  world.TickFrames(1);

  ASSERT_EQ(capture->lists.size(), 1U);
  const auto& items = capture->lists[0].items;
  ASSERT_EQ(items.size(), 3U);
  // The panel, in screen pixels, corners counter-clockwise from the lower-left.
  EXPECT_EQ(items[0].sprite, "ui/panel");
  // At 0.5 pixels per unit, the corner (100, 200) lands on (50, 100) and the size 400 by 300
  // becomes 200 by 150, so the opposite corner is (250, 250). Corner radius and font size are
  // halved too.
  ExpectNear(items[0].corners[0], {50, 100});
  ExpectNear(items[0].corners[1], {250, 100});
  ExpectNear(items[0].corners[2], {250, 250});
  ExpectNear(items[0].corners[3], {50, 250});
  EXPECT_FLOAT_EQ(items[0].color.a, 0.4F);
  EXPECT_FLOAT_EQ(items[0].cornerRadius, 12.0F);
  // The title, inside two groups.
  EXPECT_EQ(items[1].text, "Settings");
  EXPECT_FLOAT_EQ(items[1].color.a, 0.25F);
  EXPECT_FLOAT_EQ(items[1].fontSize, 20.0F);
  EXPECT_TRUE(items[1].bold);
  EXPECT_EQ(items[1].alignment, TextAnchor::UpperLeft);
  // The bar.
  EXPECT_EQ(items[2].fill, ImageFill::Horizontal);
  EXPECT_FLOAT_EQ(items[2].fillAmount, 0.3F);
  EXPECT_FALSE(items[2].clipped);
}

TEST_F(UiSystemTest, CanvasesAreQueuedInSortingOrder) {
  Object* popup = world.CreateObject("Popup");
  popup->AddComponent<Canvas>()->sortingOrder = 10;
  AddImage("dialog", popup, {0, 0}, {10, 10});
  Object* back = world.CreateObject("Back");
  back->AddComponent<Canvas>()->sortingOrder = -3;
  AddImage("wallpaper", back, {0, 0}, {10, 10});
  Object* off = world.CreateObject("Off");
  off->AddComponent<Canvas>()->SetEnabled(false);
  AddImage("never", off, {0, 0}, {10, 10});
  world.TickFrames(1);
  std::vector<int> orders;
  for (const auto& list : capture->lists) orders.push_back(list.sortingOrder);
  // The fixture's own canvas, with order 0, falls between the two made here, and the disabled
  // canvas yields no list at all.
  EXPECT_EQ(orders, (std::vector<int>{-3, 0, 10}));
  EXPECT_TRUE(capture->lists[1].items.empty()) << "the main canvas has nothing to draw";
}

TEST_F(UiSystemTest, MaskedItemsCarryTheClipAndHiddenOnesAreDropped) {
  auto* viewport = AddRect("viewport", nullptr, {100, 100}, {200, 200});
  viewport->object().AddComponent<RectMask2D>();
  // The viewport spans x from 100 to 300. This image spans 250 to 350 and crosses the edge, so it
  // is kept whole with the clip attached; the next spans 400 to 500 and is dropped.
  AddImage("partly", &viewport->object(), {150, 0}, {100, 50});
  AddImage("outside", &viewport->object(), {300, 0}, {100, 50});
  world.TickFrames(1);
  const auto& items = capture->lists.at(0).items;
  ASSERT_EQ(items.size(), 1U);
  EXPECT_TRUE(items[0].clipped);
  EXPECT_EQ(items[0].clip, (Rect{100, 100, 200, 200}));
}

// Three separate reasons to draw nothing: zero alpha, a text with no characters, and a bare
// Graphic that has no content of its own.
TEST_F(UiSystemTest, FullyTransparentAndEmptyGraphicsDrawNothing) {
  AddImage("invisible", nullptr, {0, 0}, {10, 10})->color.a = 0;
  AddRect("blank", nullptr, {0, 0}, {10, 10})->object().AddComponent<Text>();
  AddRect("hitArea", nullptr, {0, 0}, {10, 10})->object().AddComponent<Graphic>();
  world.TickFrames(1);
  EXPECT_TRUE(capture->lists.at(0).items.empty());
  // The point (5, 5) lies inside all three 10 by 10 elements, so being invisible does not remove
  // them from raycasts.
  EXPECT_EQ(events->RaycastAll({5, 5}).size(), 3U) << "they still catch pointers";
}

}  // namespace
}  // namespace engine::testing
