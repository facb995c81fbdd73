/*
 * Arranges children in a grid of equal cells and reports the size such a grid needs. GridShape
 * turns the child count, constraint and width into columns and rows, and both the size calculation
 * and the placement use it. Height depends on the column count, which for a flexible grid depends
 * on the current width, so the width has to be settled before the vertical size is asked for.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/component_lookup.h"
#include "engine/ui/rect_transform.h"

namespace engine {

DEFUSE_COMPONENT_TYPE(GridLayoutGroup)

namespace {
// Rounds up for non-negative a: 7 cells in rows of 3 give (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) {
  return b > 0 ? (a + b - 1) / b : 0;
}
}  // namespace

std::pair<int, int> GridLayoutGroup::GridShape(int count, float width) const {
  if (count <= 0) return {0, 0};
  int columns = 1;
  switch (constraint) {
    case GridConstraint::FixedColumnCount:
      columns = std::max(1, constraintCount);
      break;
    case GridConstraint::FixedRowCount:
      columns = CeilDiv(count, std::max(1, constraintCount));
      break;
    case GridConstraint::Flexible: {
      const float inner = width - static_cast<float>(padding.horizontal());
      // The small slack keeps an exact fit from losing a column to rounding.
      columns = std::max(1, static_cast<int>(std::floor((inner + spacing.x + 0.001F) / (cellSize.x + spacing.x))));
      break;
    }
  }
  if (constraint == GridConstraint::FixedRowCount) {
    // Rows never exceed the child count: 3 children with a constraint of 10 make 3 rows and 1
    // column.
    const int rows = std::min(std::max(1, constraintCount), count);
    return {CeilDiv(count, rows), rows};
  }
  // Unused columns are dropped, so alignment later centres only the cells in use: 2 children under
  // a constraint of 5 give 2 columns.
  columns = std::min(columns, count);
  return {columns, CeilDiv(count, columns)};
}

LayoutSizes GridLayoutGroup::CalculateSizes(int axis) const {
  const int n = static_cast<int>(LayoutChildren().size());
  const auto* rt = ui::Find<RectTransform>(object());
  const float width = rt ? rt->rect().width : 0.0F;
  const auto extent = [](int cells, float cell, float gap) {
    return cells > 0 ? static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap : 0.0F;
  };
  LayoutSizes s;
  if (axis == 0) {
    const float pad = static_cast<float>(padding.horizontal());
    if (constraint == GridConstraint::Flexible) {
      // Without a width to fit, a roughly square block is the natural preference.
      const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
      s.min = pad + extent(std::min(n, 1), cellSize.x, spacing.x);
      // Five children give ceil(sqrt(5)) = 3 columns; with cell 100 and gap 10 that is 320 plus
      // padding.
      s.preferred = pad + extent(columns, cellSize.x, spacing.x);
    } else {
      s.min = s.preferred = pad + extent(GridShape(n, width).first, cellSize.x, spacing.x);
    }
  } else {
    s.min = s.preferred =
        static_cast<float>(padding.vertical()) + extent(GridShape(n, width).second, cellSize.y, spacing.y);
  }
  return s;
}

void GridLayoutGroup::SetLayout() {
  const auto* rt = ui::Find<RectTransform>(object());
  if (!rt) return;
  const auto children = LayoutChildren();
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  const Rect r = rt->rect();
  auto [columns, rows] = GridShape(n, r.width);
  if (startAxis == GridAxis::Vertical && constraint != GridConstraint::FixedRowCount) {
    // Filling columns first keeps the number of columns but packs them top to bottom.
    rows = CeilDiv(n, columns);
  }
  const Vec2 step = cellSize + spacing;
  const Vec2 required(static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x,
                      static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y);
  const Vec2 inner(r.width - static_cast<float>(padding.horizontal()),
                   r.height - static_cast<float>(padding.vertical()));
  // The leftover space may be negative; a centred block then overflows equally on both sides.
  const Vec2 start(static_cast<float>(padding.left) + (inner.x - required.x) * AlignmentOnAxis(0),
                   static_cast<float>(padding.top) + (inner.y - required.y) * AlignmentOnAxis(1));
  const bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
  const bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;

  for (int i = 0; i < n; ++i) {
    // With 3 columns and 2 rows, child 4 goes to column 1, row 1 when filling horizontally, and to
    // column 2, row 0 when filling vertically.
    int x = startAxis == GridAxis::Horizontal ? i % columns : i / rows;
    int y = startAxis == GridAxis::Horizontal ? i / columns : i % rows;
    // Starting from the right or bottom mirrors the index: column 0 of 3 becomes column 2.
    if (fromRight) x = columns - 1 - x;
    if (fromBottom) y = rows - 1 - y;
    PlaceChild(*children[static_cast<size_t>(i)], 0, start.x + step.x * static_cast<float>(x), cellSize.x);
    PlaceChild(*children[static_cast<size_t>(i)], 1, start.y + step.y * static_cast<float>(y), cellSize.y);
  }
}

}  // namespace engine
