/*
 * Expands the component type macro for LayoutElement, whose members are inline.
 */
#include "engine/ui/layout_element.h"

namespace engine {

DEFUSE_COMPONENT_TYPE(LayoutElement)

}  // namespace engine
