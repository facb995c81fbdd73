/*
 * Expands the component type macro; the layout itself is inherited.
 */
#include "engine/ui/horizontal_layout_group.h"

namespace engine {

DEFUSE_COMPONENT_TYPE(HorizontalLayoutGroup)

}  // namespace engine
