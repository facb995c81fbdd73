#include "engine/render/light.h"

namespace engine {

DEFUSE_COMPONENT_TYPE(Light)

}  // namespace engine
