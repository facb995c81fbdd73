#pragma once

#include <optional>
#include <string>
#include <vector>

namespace game {

/// One gift cell of a fortune wheel, in the wheel's order.
struct WheelCell {
  std::string gift;
  int weight = 0;
  /// 0: drawn by weight; k ≥ 1: won on spin k.
  int step = 0;
  float chanceMin = 0.0F;
  float chanceMax = 0.0F;
  /// False once won: the cell stays on screen with its check but is never drawn again.
  bool onWheel = true;
};

/// Which cell a spin lands on. Forced gifts first (the first cell still on the wheel whose
/// step is the spin's number), then the weighted draw over the cells whose step is 0, each
/// holding the slice [chanceMin, chanceMax] of [0, 1] in proportion to its weight. A number
/// that matches no slice (rounding at the top, all weights 0) lands on the last cell that
/// can be drawn by weight; with none, on the cell still on the wheel with the lowest forced
/// step; with none at all, nothing.
class WheelDraw {
 public:
  explicit WheelDraw(std::vector<WheelCell> cells) : m_cells(std::move(cells)) { ComputeChances(); }

  /// The slices of the cells still on the wheel whose step is 0; forced cells keep theirs.
  void ComputeChances();
  [[nodiscard]] std::optional<size_t> Pick(int spin, float r) const;
  /// The cell is won: off the wheel, the others' slices recomputed.
  void Remove(size_t index);
  [[nodiscard]] bool AnyLeft() const;
  [[nodiscard]] const std::vector<WheelCell>& cells() const { return m_cells; }

 private:
  std::vector<WheelCell> m_cells;
};

}  // namespace game
