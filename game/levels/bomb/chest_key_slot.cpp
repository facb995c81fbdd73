/*
 * Registers the ChestKeySlot component type, whose code is all in its header.
 */
#include "game/levels/bomb/chest_key_slot.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ChestKeySlot)

}  // namespace game
