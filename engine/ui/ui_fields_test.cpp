// UI components are authored in content: their field tables must read what authors write.

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"

namespace engine::testing {
namespace {

// A reading context that needs no world or content folder: references are dropped, templates
// resolve to null, and each error is kept with the JSON path at which it arose, so a test can
// count errors or print them.
struct CollectingContext : ReadContext {
  std::vector<std::string> errors;
  void DeferReference(const std::string&, std::function<void(Object*, Component*)>, const std::string&) override {}
  Object* LoadTemplate(const std::string&) override { return nullptr; }
  void Error(const std::string& message) override { errors.push_back(jsonPath + ": " + message); }
};

/// Creates the registered component `type` and reads `fields` into it.
std::unique_ptr<Component> Read(const std::string& type, const Json& fields, CollectingContext& ctx) {
  const ComponentType* t = ComponentRegistry::Instance().Find(type);
  // An unregistered name fails the test here with the type's name in the message, before anything
  // is created through the null pointer.
  if (!t) {
    ADD_FAILURE() << type << " is not registered";
    return nullptr;
  }
  auto c = t->create();
  // The expectation is non-fatal, so the component is still returned after a failed read and the
  // caller's own checks run too; the collected errors explain the failure.
  EXPECT_TRUE(t->readFields(*c, fields, ctx)) << ::testing::PrintToString(ctx.errors);
  return c;
}

TEST(UiFieldsTest, ContentFormsAreRead) {
  // One context serves all the reads in this test, so the single check for errors at the end
  // covers the five components together.
  CollectingContext ctx;
  auto rect = Read("RectTransform", Json::parse(R"({"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                   "anchoredPosition": [0, -40], "sizeDelta": [-20, 120]})"),
                   ctx);
  // The cast is unchecked: it relies on the name given to Read being that of this class. The
  // unique_ptr keeps ownership, so the raw pointer is valid only while it lives.
  auto* rt = static_cast<RectTransform*>(rect.get());
  EXPECT_EQ(rt->anchorMin, Vec2(0, 1));
  EXPECT_EQ(rt->anchoredPosition, Vec2(0, -40));
  EXPECT_EQ(rt->sizeDelta, Vec2(-20, 120));

  // Enums are written by name, vectors as arrays, and padding as an object that may name just some
  // of its sides.
  auto grid = Read("GridLayoutGroup",
                   Json::parse(R"({"padding": {"left": 5, "top": 7}, "cellSize": [200, 240], "spacing": [8, 8],
                                   "constraint": "FixedColumnCount", "constraintCount": 3,
                                   "startCorner": "UpperLeft", "childAlignment": "UpperCenter"})"),
                   ctx);
  auto* g = static_cast<GridLayoutGroup*>(grid.get());
  EXPECT_EQ(g->constraint, GridConstraint::FixedColumnCount);
  EXPECT_EQ(g->padding.left, 5);
  EXPECT_EQ(g->padding.top, 7);
  EXPECT_EQ(g->childAlignment, TextAnchor::UpperCenter);

  auto image = Read("Image", Json::parse(R"({"sprite": "ui/coin", "color": "#ff000080", "imageType": "Filled",
                                    "fillMethod": "Radial360", "fillAmount": 0.25, "raycastTarget": false})"),
                    ctx);
  auto* img = static_cast<Image*>(image.get());
  EXPECT_EQ(img->fillMethod, ImageFill::Radial360);
  EXPECT_FALSE(img->raycastTarget) << "base-class fields are part of the table";
  // The last two hex digits are the alpha: 0x80 is 128, so the channel becomes 128 / 255, about
  // 0.502.
  EXPECT_NEAR(img->color.a, 128.0F / 255.0F, 1e-3);

  auto canvas = Read("Canvas", Json::parse(R"({"renderMode": "ScreenSpaceCamera", "sortingOrder": 4})"), ctx);
  EXPECT_EQ(static_cast<Canvas*>(canvas.get())->renderMode, RenderMode::ScreenSpaceCamera);
  auto list = Read("VerticalLayoutGroup", Json::parse(R"({"spacing": 12, "childForceExpandHeight": false})"), ctx);
  EXPECT_FALSE(static_cast<VerticalLayoutGroup*>(list.get())->childForceExpandHeight);
  EXPECT_TRUE(ctx.errors.empty()) << ::testing::PrintToString(ctx.errors);
}

TEST(UiFieldsTest, UnknownNamesAreReported) {
  CollectingContext ctx;
  const ComponentType* text = ComponentRegistry::Instance().Find("Text");
  // A fatal check, because the lines below dereference the pointer.
  ASSERT_NE(text, nullptr);
  auto c = text->create();
  // "Centre" names no TextAnchor, a bad value under a known field; "size" below is a field that
  // Text does not have. Both reads return false and each adds one error, hence the count of two.
  EXPECT_FALSE(text->readFields(*c, Json::parse(R"({"alignment": "Centre"})"), ctx));
  EXPECT_FALSE(text->readFields(*c, Json::parse(R"({"size": 3})"), ctx));
  EXPECT_EQ(ctx.errors.size(), 2U);
}

}  // namespace
}  // namespace engine::testing
