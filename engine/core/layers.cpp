/*
 * Translates between layer names and indices by a linear search through one constant table, and
 * builds bit masks from names.
 */
#include "engine/core/layers.h"

#include <array>
#include <utility>

namespace engine {

namespace {
// Searched by the stored index, not by position, since the indices have gaps: the entry at
// position 3 is layer 4.
constexpr std::array<std::pair<int, std::string_view>, 11> kNames = {{
    {layers::kDefault, "Default"},
    {layers::kTransparentFX, "TransparentFX"},
    {layers::kIgnoreRaycast, "Ignore Raycast"},
    {layers::kWater, "Water"},
    {layers::kUI, "UI"},
    {layers::kUI3D, "UI3D"},
    {layers::kBomb, "Bomb"},
    {layers::kFlyItem, "FlyItem"},
    {layers::kHourglass, "Hourglass"},
    {layers::kHourglassBall, "HourglassBall"},
    {layers::kDrawnWire, "DrawnWire"},
}};
}  // namespace

int NameToLayer(std::string_view name) {
  for (const auto& [index, n] : kNames) {
    if (n == name) return index;
  }
  return -1;
}

std::string LayerToName(int layer) {
  for (const auto& [index, n] : kNames) {
    if (index == layer) return std::string(n);
  }
  return {};
}

LayerMask GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask = 0;
  for (auto n : names) {
    const int l = NameToLayer(n);
    // The check keeps -1 out of the shift. "UI" and "Bomb" give 1 << 5 | 1 << 7 = 160.
    if (l >= 0) mask |= 1u << l;
  }
  return mask;
}

}  // namespace engine
