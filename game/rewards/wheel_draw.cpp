/*
 * Shares [0, 1] out in adjacent slices among the drawable cells and maps a spin number and a value
 * to a cell index. The constructor and Remove refresh the slices, so Pick only reads them. Won
 * cells are flagged, not erased, which keeps indices stable.
 */
#include "game/rewards/wheel_draw.h"

namespace game {

void WheelDraw::ComputeChances() {
  double sum = 0.0;
  for (const WheelCell& cell : m_cells) {
    if (cell.onWheel && cell.step == 0) sum += cell.weight;
  }
  double running = 0.0;
  for (WheelCell& cell : m_cells) {
    if (!cell.onWheel || cell.step != 0) continue;
    cell.chanceMin = static_cast<float>(running);
    // All weights 0: every slice is empty and the fallback below decides.
    if (sum > 0.0) running += cell.weight / sum;
    cell.chanceMax = static_cast<float>(running);
  }
}

std::optional<size_t> WheelDraw::Pick(int spin, float r) const {
  for (size_t i = 0; i < m_cells.size(); ++i) {
    if (m_cells[i].onWheel && m_cells[i].step == spin) return i;
  }
  std::optional<size_t> lastEligible;
  for (size_t i = 0; i < m_cells.size(); ++i) {
    const WheelCell& cell = m_cells[i];
    if (!cell.onWheel || cell.step != 0) continue;
    // Neighbouring slices share their border, and the earlier cell takes it. The weight test keeps
    // r = 0 from landing on a leading zero-weight cell, whose slice is [0, 0].
    if (cell.weight > 0 && cell.chanceMin <= r && r <= cell.chanceMax) return i;
    lastEligible = i;
  }
  if (lastEligible) return lastEligible;
  std::optional<size_t> lowestForced;
  for (size_t i = 0; i < m_cells.size(); ++i) {
    if (m_cells[i].onWheel && (!lowestForced || m_cells[i].step < m_cells[*lowestForced].step)) lowestForced = i;
  }
  return lowestForced;
}

void WheelDraw::Remove(size_t index) {
  if (index >= m_cells.size()) return;
  m_cells[index].onWheel = false;
  ComputeChances();
}

bool WheelDraw::AnyLeft() const {
  for (const WheelCell& cell : m_cells) {
    if (cell.onWheel) return true;
  }
  return false;
}

}  // namespace game
