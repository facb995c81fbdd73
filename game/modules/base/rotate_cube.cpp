/*
 * Scales a speed in degrees per second by the frame time, so the frame rate does not matter.
 */
#include "game/modules/base/rotate_cube.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace game {

DEFUSE_COMPONENT_TYPE(RotateCube)

void RotateCube::Update() {
  transform().Rotate(engine::Vec3(0.0F, speed * world().time().deltaTime, 0.0F), engine::Space::Self);
}

}  // namespace game
