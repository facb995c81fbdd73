/*
 * Registers the column layout as a component type; its constructor selects vertical.
 */
#include "engine/ui/vertical_layout_group.h"

namespace engine {

DEFUSE_COMPONENT_TYPE(VerticalLayoutGroup)

}  // namespace engine
