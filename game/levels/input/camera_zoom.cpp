/*
 * Rewrites the local position on each update, so other moves don't last.
 */
#include "game/levels/input/camera_zoom.h"

#include "engine/core/object.h"

namespace game {

DEFUSE_COMPONENT_TYPE(CameraZoom)

void CameraZoom::Update() {
  transform().SetLocalPosition(engine::Vec3(-m_position, m_position, m_position));
}

}  // namespace game
