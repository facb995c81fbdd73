#include "game/levels/input/camera_shake.h"

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"

namespace game {

DEFUSE_COMPONENT_TYPE(CameraShake)

void CameraShake::Shake(float intensity, float duration, engine::Random& random) {
  if (!isActiveAndEnabled()) return;  // a camera that is not shown has nothing to shake
  if (!m_shake.running()) {
    m_rest = transform().localPosition();
    m_hasRest = true;
  }
  StopRoutine(m_shake);
  m_shake = StartRoutine(Run(intensity, duration, random));
  if (!m_shake.running()) Restore();
}

void CameraShake::StopAll() {
  StopRoutine(m_shake);
  m_shake = {};
  Restore();
}

void CameraShake::OnDisable() {
  // Deactivation ends routines without letting them finish: put the camera back here.
  StopAll();
}

void CameraShake::Restore() {
  if (!m_hasRest) return;
  transform().SetLocalPosition(m_rest);
  m_hasRest = false;
}

engine::Routine CameraShake::Run(float intensity, float duration, engine::Random& random) {
  // The camera first moves with the next frame: a shake set off by a tap (a penalty) must
  // not move the view under the rest of that frame, where other modules still judge the
  // same tap by a ray from the camera.
  co_await engine::NextFrame{};
  float elapsed = 0.0F;
  while (elapsed < duration) {
    const float x = random.Range(-1.0F, 1.0F) * intensity;
    const float y = random.Range(-1.0F, 1.0F) * intensity;
    // Offsets from the remembered place, not from the parent's origin.
    transform().SetLocalPosition(engine::Vec3(m_rest.x + x, m_rest.y + y, m_rest.z));
    elapsed += world().time().deltaTime;
    co_await engine::NextFrame{};
  }
  Restore();
}

}  // namespace game
