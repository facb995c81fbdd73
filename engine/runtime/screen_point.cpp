/*
 * Takes UI objects from their rectangle's corners and the others through the main camera; only the
 * camera path checks the screen bounds.
 */
#include "engine/runtime/screen_point.h"

#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace engine {

std::optional<Vec2> ScreenPointOf(World& world, Object& object) {
  if (auto* rect = object.GetComponent<RectTransform>()) {
    const auto corners = rect->GetWorldCorners();
    return (corners[0] + corners[2]) * 0.5F;
  }
  Camera* cam = Camera::main(world);
  if (!cam) return std::nullopt;
  const Vec3 p = cam->WorldToScreenPoint(object.transform().position());
  // Checked before x and y, because a point behind the camera can still project inside the screen.
  if (p.z <= 0.0F) return std::nullopt;
  const Screen& s = world.screen();
  if (p.x < 0 || p.y < 0 || p.x > static_cast<float>(s.width) || p.y > static_cast<float>(s.height))
    return std::nullopt;
  return Vec2(p.x, p.y);
}

}  // namespace engine
