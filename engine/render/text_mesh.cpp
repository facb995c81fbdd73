/*
 * Expands the component type macro for TextMesh in one source file.
 */
#include "engine/render/text_mesh.h"

namespace engine {

DEFUSE_COMPONENT_TYPE(TextMesh)

}  // namespace engine
