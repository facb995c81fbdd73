#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

DEFUSE_COMPONENT_TYPE(CanvasScaler)

float CanvasScaler::ScaleFactorFor(Vec2 screenSize) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0F ? scaleFactor : 1.0F;
  if (referenceResolution.x <= 0.0F || referenceResolution.y <= 0.0F || screenSize.x <= 0.0F || screenSize.y <= 0.0F) {
    return 1.0F;
  }
  if (uiScaleMode == ScaleMode::Expand) {
    return std::min(screenSize.x / referenceResolution.x, screenSize.y / referenceResolution.y);
  }
  // Blending in log space keeps the factor symmetric: halving one side and doubling the
  // other at match 0.5 leaves it at 1.
  const float logWidth = std::log2(screenSize.x / referenceResolution.x);
  const float logHeight = std::log2(screenSize.y / referenceResolution.y);
  return std::exp2(glm::mix(logWidth, logHeight, Clamp01(matchWidthOrHeight)));
}

}  // namespace engine
