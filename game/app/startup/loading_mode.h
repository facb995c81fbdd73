#pragma once

#include "engine/core/serialize.h"

namespace game {

/// How a loader's scenes join the running game, and whether the loader runs at start-up.
enum class LoadingMode {
  Single = 0,    // replaces every loaded scene; such a loader runs only when asked by name
  Additive = 1,  // added beside the loaded scenes; such a loader also runs at start-up
};

}  // namespace game

DEFUSE_ENUM_NAMES(game::LoadingMode, {"Single", game::LoadingMode::Single}, {"Additive", game::LoadingMode::Additive});
