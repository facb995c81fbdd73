/*
 * Turns an image into at most one draw item, converting the corner radius to pixels and clamping
 * the fill amount.
 */
#include "engine/ui/image.h"

#include <algorithm>

namespace engine {

DEFUSE_COMPONENT_TYPE(Image)

void Image::AppendDrawItems(const std::array<Vec2, 4>& corners, Color drawColor, float pixelsPerUnit,
                            std::vector<UiDrawItem>& out) const {
  const bool filled = type == ImageType::Filled && fillMethod != ImageFill::None;
  // An empty fill adds no item, whereas an unfilled image ignores fillAmount and is drawn whole
  // even at 0.
  if (filled && fillAmount <= 0.0F) return;
  UiDrawItem item;
  std::copy(corners.begin(), corners.end(), item.corners);
  item.color = drawColor;
  item.sprite = sprite;
  item.cornerRadius = std::max(0.0F, cornerRadius * pixelsPerUnit);
  item.fill = filled ? fillMethod : ImageFill::None;
  item.fillAmount = filled ? Clamp01(fillAmount) : 1.0F;
  out.push_back(std::move(item));
}

}  // namespace engine
