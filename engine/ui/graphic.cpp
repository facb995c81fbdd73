/*
 * Combines a graphic's colour with its tint and group alpha, and supplies a default draw hook that
 * appends nothing for subclasses to override.
 */
#include "engine/ui/graphic.h"

namespace engine {

DEFUSE_COMPONENT_TYPE(Graphic)

Color Graphic::EffectiveColor(float groupAlpha) const {
  return {color.r * m_tint.r, color.g * m_tint.g, color.b * m_tint.b, color.a * m_tint.a * groupAlpha};
}

void Graphic::AppendDrawItems(const std::array<Vec2, 4>& /*corners*/, Color /*color*/, float /*pixelsPerUnit*/,
                              std::vector<UiDrawItem>& /*out*/) const {}

}  // namespace engine
