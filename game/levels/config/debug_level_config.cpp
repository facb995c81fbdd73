/*
 * Registers the debug bomb package as a component type with the engine.
 */
#include "game/levels/config/debug_level_config.h"

namespace game {

DEFUSE_COMPONENT_TYPE(DebugLevelConfig)

}  // namespace game
