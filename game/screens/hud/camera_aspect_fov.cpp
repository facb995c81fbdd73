#include "game/screens/hud/camera_aspect_fov.h"

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace game {

DEFUSE_COMPONENT_TYPE(CameraAspectFov)

void CameraAspectFov::Start() {
  Fit(true);
}

void CameraAspectFov::Update() {
  Fit(false);
}

void CameraAspectFov::Fit(bool force) {
  auto* camera = GetComponent<engine::Camera>();
  if (!camera) return;
  const bool portrait = world().screen().portrait();
  if (m_fitted && portrait == m_portrait) return;
  const float resting = m_portrait ? portraitFov : landscapeFov;
  // A camera in a close-up keeps its view; the next shape change finds it resting again.
  if (!force && m_fitted && std::abs(camera->fieldOfView - resting) > 1e-3F) return;
  camera->fieldOfView = portrait ? portraitFov : landscapeFov;
  m_portrait = portrait;
  m_fitted = true;
}

}  // namespace game
