/*
 * Applies all three speeds in one turn, scaled by the frame time, so the frame rate does not
 * matter.
 */
#include "game/modules/base/rotate_objects.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace game {

DEFUSE_COMPONENT_TYPE(RotateObjects)

void RotateObjects::Update() {
  transform().Rotate(engine::Vec3(speedX, speedY, speedZ) * world().time().deltaTime, engine::Space::Self);
}

}  // namespace game
