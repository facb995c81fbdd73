#pragma once

#include "engine/core/serialize.h"

namespace game {

/// How a bomb lands on the workshop table (BombInfo::SnapToTable).
enum class SnapToTableType {
  /// The bottom of the bomb's drawn bounds rests on the table point.
  Bounds = 0,
  /// The bomb's own reference point (`m_customSnapTag`) lands on the table point.
  CustomTag = 1,
};

}  // namespace game

DEFUSE_ENUM_NAMES(game::SnapToTableType, {"Bounds", game::SnapToTableType::Bounds},
                  {"CustomTag", game::SnapToTableType::CustomTag});
