/*
 * Builds small UI trees, lets a frame pass and compares the resulting sizes and offsets with
 * values worked out by hand. Settings and children are put in place first, because layouts are
 * computed in the frame's layout pass, not when a field is written. Later steps in a test change
 * one thing and tick again, to show what the pass notices by itself and what needs an explicit
 * mark.
 */
#include <gtest/gtest.h>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_fixture.h"
#include "engine/ui/vertical_layout_group.h"

namespace engine::testing {
namespace {

class LayoutTest : public UiTest {
 protected:
  // Offsets are measured in screen pixels but sizes in canvas units. A fixed scale, independent of
  // the screen, lets the tests compare both with the same numbers.
  LayoutTest() { scaler->uiScaleMode = ScaleMode::ConstantPixelSize; }

  /// A child of `parent` asking for a preferred size.
  RectTransform* AddItem(const std::string& name, RectTransform* parent, float preferredWidth, float preferredHeight) {
    // The 10x10 rectangle is only a starting size that a controlling group overwrites. A preferred
    // size of -1 means no wish: in the row tests such a child gets nothing but its share of the
    // spare width.
    auto* rt = AddRect(name, &parent->object(), {0, 0}, {10, 10});
    auto* le = rt->object().AddComponent<LayoutElement>();
    le->preferredWidth = preferredWidth;
    le->preferredHeight = preferredHeight;
    return rt;
  }

  /// Top-left corner of `rt` relative to the top-left corner of `group`, x right, y down.
  static Vec2 OffsetFromTopLeft(const RectTransform& group, const RectTransform& rt) {
    const auto g = group.GetWorldCorners();
    const auto c = rt.GetWorldCorners();
    // Corner 1 is the upper-left one. Screen y points up, so the y difference is taken the other
    // way round to make downward offsets positive.
    return {c[1].x - g[1].x, g[1].y - c[1].y};
  }
  static Vec2 SizeOf(const RectTransform& rt) { return {rt.rect().width, rt.rect().height}; }
};

TEST_F(LayoutTest, VerticalGroupAppliesPaddingAndSpacing) {
  auto* group = AddRect("list", nullptr, {100, 100}, {400, 1000});
  auto* v = group->object().AddComponent<VerticalLayoutGroup>();
  // The order is left, right, top, bottom: children start 10 from the left and 30 from the top,
  // and the inner width is 400 - 10 - 20 = 370.
  v->padding = {10, 20, 30, 0};
  v->spacing = 15;
  // Otherwise the children would stretch to fill the 1000 high list and the preferred heights
  // could not be checked.
  v->childForceExpandHeight = false;
  auto* a = AddItem("a", group, -1, 100);
  auto* b = AddItem("b", group, -1, 50);
  auto* c = AddItem("c", group, -1, 70);
  world.TickFrames(1);

  ExpectNear(OffsetFromTopLeft(*group, *a), {10, 30});
  // Each child starts after the previous one plus the spacing: 30 + 100 + 15 = 145, then 145 + 50
  // + 15 = 210.
  ExpectNear(OffsetFromTopLeft(*group, *b), {10, 145});
  ExpectNear(OffsetFromTopLeft(*group, *c), {10, 210});
  ExpectNear(SizeOf(*a), {370, 100});  // the width is forced to the inner width
  ExpectNear(SizeOf(*c), {370, 70});

  // Deactivating a child is noticed by the next layout pass.
  a->object().SetActive(false);
  world.TickFrames(1);
  // The inactive child takes neither height nor spacing: b moves up to the padding, and c follows
  // at 30 + 50 + 15 = 95.
  ExpectNear(OffsetFromTopLeft(*group, *b), {10, 30});
  ExpectNear(OffsetFromTopLeft(*group, *c), {10, 95});

  // So is a new child.
  auto* d = AddItem("d", group, -1, 40);
  world.TickFrames(1);
  // The new child is last in order: 95 + 70 + 15 = 180.
  ExpectNear(OffsetFromTopLeft(*group, *d), {10, 180});
}

TEST_F(LayoutTest, VerticalGroupAlignsAndExpands) {
  auto* group = AddRect("list", nullptr, {0, 0}, {300, 400});
  auto* v = group->object().AddComponent<VerticalLayoutGroup>();
  v->childControlWidth = false;
  v->childForceExpandWidth = false;
  v->childForceExpandHeight = false;
  v->childAlignment = TextAnchor::LowerRight;
  auto* a = AddItem("a", group, -1, 100);
  // With childControlWidth off, the group takes the child's own width, so it is set here and not
  // through the preferred size.
  a->sizeDelta.x = 50;
  world.TickFrames(1);
  // Uncontrolled width keeps 50; the block of 100 sits at the bottom, the child at the right.
  ExpectNear(OffsetFromTopLeft(*group, *a), {250, 300});
  ExpectNear(SizeOf(*a), {50, 100});

  v->childForceExpandHeight = true;
  // The flag is not part of the layout key, so without the mark the next frame would keep the old
  // height.
  LayoutRebuilder::MarkLayoutForRebuild(*group);
  world.TickFrames(1);
  ExpectNear(SizeOf(*a), {50, 400});  // the only flexible child takes the spare height
}

TEST_F(LayoutTest, SettingsChangesNeedAMark) {
  auto* group = AddRect("list", nullptr, {0, 0}, {300, 400});
  auto* v = group->object().AddComponent<VerticalLayoutGroup>();
  v->childForceExpandHeight = false;
  AddItem("a", group, -1, 100);
  auto* b = AddItem("b", group, -1, 100);
  world.TickFrames(1);
  ASSERT_NEAR(OffsetFromTopLeft(*group, *b).y, 100, 0.01);

  v->spacing = 20;
  // Neither the group's size nor its children have changed, so the key matches and the pass skips
  // the group.
  world.TickFrames(1);
  EXPECT_NEAR(OffsetFromTopLeft(*group, *b).y, 100, 0.01) << "settings are not watched";
  // b is no controller itself, so the search for a root starts at its parent, the list, and the
  // list gets the dirty flag.
  LayoutRebuilder::MarkLayoutForRebuild(*b);  // marking a child rebuilds its group
  world.TickFrames(1);
  EXPECT_NEAR(OffsetFromTopLeft(*group, *b).y, 120, 0.01);

  v->spacing = 40;
  // Runs the group's layout directly, whatever its key or dirty flag: b lands at 100 + 40 = 140.
  LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
  EXPECT_NEAR(OffsetFromTopLeft(*group, *b).y, 140, 0.01) << "immediate, without a frame";
}

TEST_F(LayoutTest, HorizontalGroupSharesSpareWidthAmongFlexibleChildren) {
  auto* group = AddRect("row", nullptr, {0, 0}, {330, 80});
  auto* h = group->object().AddComponent<HorizontalLayoutGroup>();
  h->spacing = 15;
  auto* a = AddItem("a", group, -1, -1);
  auto* b = AddItem("b", group, 40, -1);
  auto* c = AddItem("c", group, -1, -1);
  world.TickFrames(1);
  // 330 - 2 * 15 = 300: b's preferred 40, the remaining 260 split over three flexible children.
  const float share = 260.0F / 3.0F;
  // No child asks for a height, yet each is stretched to the full 80 of the row.
  ExpectNear(SizeOf(*a), {share, 80});
  ExpectNear(SizeOf(*b), {40 + share, 80});
  ExpectNear(OffsetFromTopLeft(*group, *b), {share + 15, 0});
  // The offset is about 243.33. Adding c's share of 86.67 gives 330, so the row is filled exactly.
  ExpectNear(OffsetFromTopLeft(*group, *c), {share + 15 + 40 + share + 15, 0});
}

TEST_F(LayoutTest, TooNarrowGroupShrinksChildrenTowardsTheirMinimum) {
  auto* group = AddRect("row", nullptr, {0, 0}, {200, 80});
  auto* h = group->object().AddComponent<HorizontalLayoutGroup>();
  // With expansion off, the children's own minimum and preferred sizes are all that decides the
  // widths.
  h->childForceExpandWidth = false;
  auto* a = AddItem("a", group, 200, -1);
  auto* b = AddItem("b", group, 100, -1);
  a->object().GetComponent<LayoutElement>()->minWidth = 100;
  b->object().GetComponent<LayoutElement>()->minWidth = 0;
  world.TickFrames(1);
  // Preferred 300, minimum 100: at 200 the sizes are halfway between.
  EXPECT_NEAR(SizeOf(*a).x, 150, 0.01);
  EXPECT_NEAR(SizeOf(*b).x, 50, 0.01);
}

// One cell to look up in a seven-cell grid. The expected column and row are visual positions, so
// they are counted from the upper left whatever the start corner is.
struct GridCase {
  const char* name;
  GridCorner corner;
  GridAxis axis;
  int index;
  int column;  // expected cell, counted from the left
  int row;     // expected cell, counted from the top
};

class GridTest : public LayoutTest, public ::testing::WithParamInterface<GridCase> {};

// The start corner and axis decide which slot an index gets. Filling columns first puts cells 0 to
// 2 in the left column, so index 4 is the second cell of the middle one. From the upper right,
// index 0 takes column 2 and index 1 column 1.
TEST_P(GridTest, FixedColumnCountPlacesCells) {
  const GridCase& gc = GetParam();
  auto* group = AddRect("grid", nullptr, {50, 50}, {600, 600});
  auto* grid = group->object().AddComponent<GridLayoutGroup>();
  grid->padding = {5, 0, 7, 0};
  grid->cellSize = {100, 50};
  grid->spacing = {10, 5};
  grid->constraint = GridConstraint::FixedColumnCount;
  grid->constraintCount = 3;
  grid->startCorner = gc.corner;
  grid->startAxis = gc.axis;
  std::vector<RectTransform*> cells;
  // The cells start at 1x1, so the size check below passes only if the grid imposes its cellSize.
  for (int i = 0; i < 7; ++i) cells.push_back(AddRect("cell" + std::to_string(i), &group->object(), {0, 0}, {1, 1}));
  world.TickFrames(1);

  const RectTransform& cell = *cells[static_cast<size_t>(gc.index)];
  // A step is a cell plus its spacing, 100 + 10 across and 50 + 5 down, starting at the left
  // padding of 5 and the top padding of 7. Column 2 of row 0 is therefore at (225, 7).
  ExpectNear(OffsetFromTopLeft(*group, cell), {5.0F + 110.0F * gc.column, 7.0F + 55.0F * gc.row});
  ExpectNear(SizeOf(cell), {100, 50});
}

// Seven cells in three columns make three rows.
INSTANTIATE_TEST_SUITE_P(
    Cells, GridTest,
    ::testing::Values(GridCase{"first", GridCorner::UpperLeft, GridAxis::Horizontal, 0, 0, 0},
                      GridCase{"endOfRow", GridCorner::UpperLeft, GridAxis::Horizontal, 2, 2, 0},
                      GridCase{"wrapsToNextRow", GridCorner::UpperLeft, GridAxis::Horizontal, 3, 0, 1},
                      GridCase{"lastAlone", GridCorner::UpperLeft, GridAxis::Horizontal, 6, 0, 2},
                      GridCase{"fromUpperRight", GridCorner::UpperRight, GridAxis::Horizontal, 1, 1, 0},
                      GridCase{"fromUpperRightFirst", GridCorner::UpperRight, GridAxis::Horizontal, 0, 2, 0},
                      GridCase{"fromLowerLeft", GridCorner::LowerLeft, GridAxis::Horizontal, 0, 0, 2},
                      GridCase{"columnsFirst", GridCorner::UpperLeft, GridAxis::Vertical, 4, 1, 1}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

// Three cells in two columns need two rows, so the block is as large as one of four cells.
// Centring leaves (500 - 200) / 2 = 150 on each side.
TEST_F(LayoutTest, GridAlignsItsBlockAndReportsItsSize) {
  auto* group = AddRect("grid", nullptr, {0, 0}, {500, 500});
  auto* grid = group->object().AddComponent<GridLayoutGroup>();
  grid->constraint = GridConstraint::FixedColumnCount;
  grid->constraintCount = 2;
  grid->childAlignment = TextAnchor::MiddleCenter;
  auto* first = AddRect("a", &group->object(), {0, 0}, {1, 1});
  AddRect("b", &group->object(), {0, 0}, {1, 1});
  AddRect("c", &group->object(), {0, 0}, {1, 1});
  world.TickFrames(1);
  // A 200x200 block centred in 500x500.
  ExpectNear(OffsetFromTopLeft(*group, *first), {150, 150});
  // The reported size is that of the block and not of the 500 wide rectangle. Axis 0 is the width,
  // axis 1 the height.
  EXPECT_FLOAT_EQ(grid->CalculateSizes(0).preferred, 200.0F);
  EXPECT_FLOAT_EQ(grid->CalculateSizes(1).preferred, 200.0F);
}

TEST_F(LayoutTest, ContentSizeFitterGrowsWithRowsAndNestedTexts) {
  auto* content = AddRect("content", nullptr, {0, 0}, {300, 0});
  content->anchorMin = content->anchorMax = content->pivot = {0, 1};  // grows downwards from the top
  content->anchoredPosition = {0, 0};
  auto* v = content->object().AddComponent<VerticalLayoutGroup>();
  v->padding = {0, 0, 10, 10};
  v->spacing = 5;
  v->childForceExpandHeight = false;
  auto* fitter = content->object().AddComponent<ContentSizeFitter>();
  fitter->verticalFit = FitMode::PreferredSize;
  AddItem("a", content, -1, 100);
  // The label's own rectangle is empty, so the height it adds can only come from the text.
  auto* label = AddRect("label", &content->object(), {0, 0}, {0, 0})->object().AddComponent<Text>();
  label->fontSize = 20;
  label->text = "one\ntwo";
  world.TickFrames(1);
  // A line is 20 * 1.2 = 24 high, so two take 48 and the sum is 173. The 5 is the one gap between
  // the two children.
  EXPECT_NEAR(content->rect().height, 10 + 100 + 5 + 48 + 10, 0.01);  // two lines of 1.2 em

  label->text = "one\ntwo\nthree";  // a text changing its size is seen by the next pass
  world.TickFrames(1);
  // Three lines take 72, which makes the content 197 high.
  EXPECT_NEAR(content->rect().height, 10 + 100 + 5 + 72 + 10, 0.01);
  // The pivot sits on the top edge, which is at the screen height of 1920, so a change of height
  // moves only the bottom edge.
  EXPECT_NEAR(content->GetWorldCorners()[1].y, 1920, 0.01) << "the top edge stays put";
}

// The list sizes the rows and each row sizes its cells, so a change in a cell has to travel up to
// the list before the positions come out right.
TEST_F(LayoutTest, NestedGroupsRelayoutFromTheOutermost) {
  auto* list = AddRect("list", nullptr, {0, 0}, {500, 1000});
  auto* v = list->object().AddComponent<VerticalLayoutGroup>();
  v->childForceExpandHeight = false;
  v->spacing = 10;
  std::vector<RectTransform*> rows;
  std::vector<RectTransform*> cells;
  for (int r = 0; r < 2; ++r) {
    // Rows start with no size: their width must come from the list and their height from their
    // cells.
    rows.push_back(AddRect("row" + std::to_string(r), &list->object(), {0, 0}, {0, 0}));
    auto* h = rows.back()->object().AddComponent<HorizontalLayoutGroup>();
    h->spacing = 20;
    h->childForceExpandHeight = false;  // else the rows report themselves flexible and share the height
    // Cells are stored row by row: 0 and 1 belong to the first row, 2 and 3 to the second.
    for (int c = 0; c < 2; ++c) cells.push_back(AddItem("cell", rows.back(), -1, 80));
  }
  world.TickFrames(1);
  ExpectNear(SizeOf(*rows[0]), {500, 80});  // a row is as tall as its tallest cell
  // The first row's 80 plus the spacing of 10.
  ExpectNear(OffsetFromTopLeft(*list, *rows[1]), {0, 90});
  ExpectNear(SizeOf(*cells[3]), {240, 80});  // (500 - 20) / 2
  // The first cell's 240 plus the spacing of 20.
  ExpectNear(OffsetFromTopLeft(*rows[1], *cells[3]), {260, 0});

  // A cell growing inside the first row moves the second row down in the next pass.
  cells[1]->object().GetComponent<LayoutElement>()->preferredHeight = 150;
  // The row's key includes the sizes its cells offer, so the row is found stale, and the rebuild
  // starts at the list above it.
  world.TickFrames(1);
  ExpectNear(SizeOf(*rows[0]), {500, 150});
  // The first row is now 150 high, and 150 + 10 = 160.
  ExpectNear(OffsetFromTopLeft(*list, *rows[1]), {0, 160});
}

}  // namespace
}  // namespace engine::testing
