/*
 * Component type definition for the crate container, which holds only data.
 */
#include "game/guidance/instructions/instruction_step_item_open_crate.h"

namespace game {

DEFUSE_COMPONENT_TYPE(InstructionStepItemOpenCrate)

}  // namespace game
