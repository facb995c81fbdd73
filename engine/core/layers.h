#pragma once
// The one table of layer names (render layers, physics layers, culling masks).

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

namespace layers {
inline constexpr int kDefault = 0;
inline constexpr int kTransparentFX = 1;
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kWater = 4;
inline constexpr int kUI = 5;
inline constexpr int kUI3D = 6;
inline constexpr int kBomb = 7;
inline constexpr int kFlyItem = 8;
inline constexpr int kHourglass = 9;
inline constexpr int kHourglassBall = 10;
/// Left free for drawn-wire segments, which must never be hit by the module ray casts.
inline constexpr int kDrawnWire = 31;
}  // namespace layers

using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
/// Ray casts skip "Ignore Raycast" unless asked for it.
inline constexpr LayerMask kDefaultRaycastLayers = ~(1u << layers::kIgnoreRaycast);

/// Index of a layer by name, or -1.
int NameToLayer(std::string_view name);
/// Name of a layer index, or "" when unnamed.
std::string LayerToName(int layer);
/// Mask of the named layers; unknown names are ignored.
LayerMask GetMask(std::initializer_list<std::string_view> names);

}  // namespace engine
