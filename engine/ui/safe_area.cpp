/*
 * Turns the screen's safe area into anchors, and keeps the last inputs so that repeated calls
 * return early.
 */
#include "engine/ui/safe_area.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/component_lookup.h"
#include "engine/ui/rect_transform.h"

namespace engine {

DEFUSE_COMPONENT_TYPE(SafeArea)

void SafeArea::Apply() {
  auto* rt = ui::Find<RectTransform>(object());
  if (!rt) return;
  const Screen& screen = world().screen();
  const Vec2 size(static_cast<float>(screen.width), static_cast<float>(screen.height));
  if (size.x <= 0.0F || size.y <= 0.0F) return;
  if (screen.safeArea == m_applied && size == m_screen) return;
  const Rect& area = screen.safeArea;
  // On a screen 2000 high, an area from y 100 with height 1800 gives anchors of 0.05 and 0.95.
  rt->anchorMin = Vec2(area.x, area.y) / size;
  rt->anchorMax = Vec2(area.x + area.width, area.y + area.height) / size;
  rt->anchoredPosition = Vec2(0.0F);
  rt->sizeDelta = Vec2(0.0F);
  m_applied = area;
  m_screen = size;
}

}  // namespace engine
