#pragma once

#include "engine/core/serialize.h"

namespace engine {
class Object;
}  // namespace engine

namespace game {

class ModuleClass;

/// The crates on a bomb as a player sees them, for automation's level state: each crate's
/// name and object, whether it is open, the modules that open it (the switches a crate card
/// lists, or a module that opens it directly), and, once it is open only, what it holds.
[[nodiscard]] engine::Json CrateState(const engine::Object& bomb);

/// Whether `module` lies inside a crate that is still closed: a player cannot see it.
[[nodiscard]] bool InsideClosedCrate(const ModuleClass& module);

}  // namespace game
