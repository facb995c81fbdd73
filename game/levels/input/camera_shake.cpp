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
  float elapsed = 0.0F;
  while (elapsed < duration) {
    const float x = random.Range(-1.0F, 1.0F) * intensity;
    const float y = random.Range(-1.0F, 1.0F) * intensity;
    transform().SetLocalPosition(engine::Vec3(x, y, m_rest.z));
    elapsed += world().time().deltaTime;
    co_await engine::NextFrame{};
  }
  Restore();
}

}  // namespace game
