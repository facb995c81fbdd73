#include "engine/tween/relative_rotation.h"

#include <memory>

namespace engine {

Tween LocalRotateBy(Tweener& tweener, Object& object, Vec3 axis, float degrees, float duration) {
  const float length = glm::length(axis);
  const Vec3 unit = length > 0.0F ? axis / length : Vec3(1.0F, 0.0F, 0.0F);
  // The rotation the turn starts from is read when it starts to play, as for any tween.
  auto from = std::make_shared<Quat>(object.transform().localRotation());
  Transform* transform = &object.transform();
  Tween tween = tweener.To<float>(
      [transform, from] {
        *from = transform->localRotation();
        return 0.0F;
      },
      [transform, from, unit](float turned) {
        transform->SetLocalRotation(*from * glm::angleAxis(glm::radians(turned), unit));
      },
      degrees, duration);
  tween.SetTarget(object);
  return tween;
}

}  // namespace engine
