#include "game/rewards/fly_item_to_ui.h"

#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace game {

DEFUSE_COMPONENT_TYPE(FlyItemToUI)

void FlyItemToUI::ShowAppearanceAnimation(float delay, float duration) {
  StopRoutine(m_appearance);
  m_appearance = StartRoutine(Appear(delay, duration));
}

engine::Routine FlyItemToUI::Appear(float delay, float duration) {
  co_await engine::WaitSeconds{delay};
  engine::Animator* animator = m_Animator.get();
  if (!animator) co_return;
  // A zero duration would make the speed infinite: the clip then plays at its own pace.
  if (duration > 0.0F) {
    animator->SetFloat(FlyItemAnimatorKeys::kAppearanceAnimSpeed,
                       animator->GetFloat(FlyItemAnimatorKeys::kAppearanceAnimDuration) / duration);
  }
  animator->SetTrigger(FlyItemAnimatorKeys::kShowItem);
}

engine::Vec3 FlyItemToUI::Bezier(engine::Vec3 p0, engine::Vec3 control, engine::Vec3 p1, float t) {
  t = engine::Clamp01(t);
  return glm::mix(glm::mix(p0, control, t), glm::mix(control, p1, t), t);
}

engine::Vec3 FlyItemToUI::ControlPoint(engine::Vec3 start, engine::Vec3 finish, engine::Vec3 cameraForward,
                                       engine::Vec2 offset) {
  const engine::Vec3 delta = finish - start;
  const engine::Vec3 dir = glm::length(delta) > 0.0F ? glm::normalize(delta) : engine::Vec3(0.0F);
  const engine::Vec3 forward = glm::length(cameraForward) > 0.0F ? glm::normalize(cameraForward) : engine::Vec3(0.0F);
  const engine::Vec3 side(offset, 0.0F);
  // Each component of the bend is the offset projected on one axis of the flight frame, so
  // with a zero third component only the side and along-flight axes take part.
  const engine::Vec3 bend(glm::dot(glm::cross(forward, dir), side), glm::dot(dir, side), glm::dot(forward, side));
  return start + 0.5F * delta + bend;
}

void FlyItemToUI::ShowFlyAnimation(const engine::Camera& gameCamera, engine::Vec3 finishPosition,
                                   engine::Vec4 flyOffsetPositions, float delay, float duration,
                                   FinishCallback onFinished) {
  StopRoutine(m_flight);
  OnPrevFinished = std::move(onFinished);
  engine::Random& random = world().random();
  const engine::Vec2 offset(random.Range(flyOffsetPositions.x, flyOffsetPositions.z),
                            random.Range(flyOffsetPositions.y, flyOffsetPositions.w));
  const engine::Vec3 start = transform().position();
  const engine::Vec3 control = ControlPoint(start, finishPosition, gameCamera.transform().forward(), offset);
  m_StartPosition = start;
  m_OffsetPosition = control;
  m_FinishPosition = finishPosition;
  m_flight = StartRoutine(Fly(control, finishPosition, delay, duration));
}

engine::Routine FlyItemToUI::Fly(engine::Vec3 control, engine::Vec3 finish, float delay, float duration) {
  co_await engine::WaitSeconds{delay};
  // The curve starts where the item is when it sets off: the appearance may have moved it.
  const engine::Vec3 p0 = transform().position();
  float elapsed = 0.0F;
  while (elapsed < duration) {
    transform().SetPosition(Bezier(p0, control, finish, elapsed / duration));
    co_await engine::NextFrame{};
    elapsed += world().time().deltaTime;
  }
  transform().SetPosition(finish);
  RunPendingFinish();
}

void FlyItemToUI::RunPendingFinish() {
  if (!OnPrevFinished) return;
  // Cleared before the call: the callback may destroy this item or start a new flight.
  FinishCallback callback = std::move(OnPrevFinished);
  OnPrevFinished = nullptr;
  callback(*this);
}

void FlyItemToUI::OnDestroy() {
  m_beingDestroyed = true;
  RunPendingFinish();
}

}  // namespace game
