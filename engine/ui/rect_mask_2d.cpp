/*
 * Expands the component type macro for RectMask2D outside its header.
 */
#include "engine/ui/rect_mask_2d.h"

namespace engine {

DEFUSE_COMPONENT_TYPE(RectMask2D)

}  // namespace engine
