#pragma once

#include "engine/core/serialize.h"

namespace game {

/// The kinds of block on a parking board: four car colours and the grey obstacle.
enum class ParkingJamItemType { Red = 0, Blue = 1, Green = 2, Yellow = 3, Block = 10 };

/// Which way a block lies on the board: along a row (Horizontal) or along a column.
enum class Align { Horizontal = 0, Vertical = 1 };

struct ParkingJamItemTypeExt {
  /// Every car moves; obstacles never do.
  [[nodiscard]] static constexpr bool CanMove(ParkingJamItemType type) { return type != ParkingJamItemType::Block; }
};

}  // namespace game

DEFUSE_ENUM_NAMES(game::ParkingJamItemType, {"Red", game::ParkingJamItemType::Red},
                  {"Blue", game::ParkingJamItemType::Blue}, {"Green", game::ParkingJamItemType::Green},
                  {"Yellow", game::ParkingJamItemType::Yellow}, {"Block", game::ParkingJamItemType::Block});
DEFUSE_ENUM_NAMES(game::Align, {"Horizontal", game::Align::Horizontal}, {"Vertical", game::Align::Vertical});
