#include "game/levels/input/bomb_camera_view_changer.h"

#include "engine/camera/camera.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace game {

DEFUSE_COMPONENT_TYPE(BombCameraViewChanger)

engine::Camera* BombCameraViewChanger::camera() const {
  return GetComponent<engine::Camera>();
}

float BombCameraViewChanger::View() const {
  const engine::Camera* cam = camera();
  return cam ? cam->fieldOfView : 0.0F;
}

void BombCameraViewChanger::Stop() {
  StopRoutine(m_change);
  m_change = {};
}

void BombCameraViewChanger::ChangeBombCameraView(float view, float time) {
  Stop();
  engine::Camera* cam = camera();
  if (!cam) return;
  // An inactive camera cannot run the change; it takes the asked view at once so that it
  // is right when it shows again.
  if (!object().activeInHierarchy()) {
    cam->fieldOfView = view;
    return;
  }
  m_target = view;
  m_change = StartRoutine(Change(View(), view, time));
}

void BombCameraViewChanger::OnDisable() {
  if (!m_change.running()) return;
  Stop();
  if (engine::Camera* cam = camera()) cam->fieldOfView = m_target;
}

engine::Routine BombCameraViewChanger::Change(float from, float to, float time) {
  // The first step runs inside the call and counts the frame it was made in, like every
  // later step counts its own frame.
  float elapsed = 0.0F;
  while (elapsed < time) {
    if (engine::Camera* cam = camera()) cam->fieldOfView = from + (to - from) * elapsed / time;
    elapsed += world().time().deltaTime;
    co_await engine::NextFrame{};
  }
  if (engine::Camera* cam = camera()) cam->fieldOfView = to;
}

}  // namespace game
