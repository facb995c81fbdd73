#pragma once

#include "engine/ui/layout_group.h"

namespace engine {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

/// Children in cells of cellSize. Cells are filled from startCorner along startAxis (rows
/// first for Horizontal); the number of columns comes from the constraint, or from how many
/// cells fit the width when Flexible. The block of cells is aligned by childAlignment.
class GridLayoutGroup : public LayoutGroup {
  DEFUSE_COMPONENT(GridLayoutGroup)
 public:
  Vec2 cellSize{100.0F, 100.0F};
  Vec2 spacing{0.0F, 0.0F};
  GridCorner startCorner = GridCorner::UpperLeft;
  GridAxis startAxis = GridAxis::Horizontal;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  template <typename T>
  static void DescribeFields(T& t) {
    t("padding", &GridLayoutGroup::padding)("childAlignment", &GridLayoutGroup::childAlignment)(
        "cellSize", &GridLayoutGroup::cellSize)("spacing", &GridLayoutGroup::spacing)(
        "startCorner", &GridLayoutGroup::startCorner)("startAxis", &GridLayoutGroup::startAxis)(
        "constraint", &GridLayoutGroup::constraint)("constraintCount", &GridLayoutGroup::constraintCount);
  }

  [[nodiscard]] LayoutSizes CalculateSizes(int axis) const override;
  void SetLayout() override;

 private:
  /// Columns and rows for `count` cells in a rectangle of `width` canvas units.
  [[nodiscard]] std::pair<int, int> GridShape(int count, float width) const;
};

}  // namespace engine

DEFUSE_ENUM_NAMES(engine::GridCorner, {"UpperLeft", engine::GridCorner::UpperLeft},
                  {"UpperRight", engine::GridCorner::UpperRight}, {"LowerLeft", engine::GridCorner::LowerLeft},
                  {"LowerRight", engine::GridCorner::LowerRight});
DEFUSE_ENUM_NAMES(engine::GridAxis, {"Horizontal", engine::GridAxis::Horizontal},
                  {"Vertical", engine::GridAxis::Vertical});
DEFUSE_ENUM_NAMES(engine::GridConstraint, {"Flexible", engine::GridConstraint::Flexible},
                  {"FixedColumnCount", engine::GridConstraint::FixedColumnCount},
                  {"FixedRowCount", engine::GridConstraint::FixedRowCount});
