#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class ScaleMode {
  ConstantPixelSize,    // one canvas unit is scaleFactor pixels
  ScaleWithScreenSize,  // the reference resolution is fitted to the screen
  Expand,               // the reference resolution fits inside the screen on both axes
};

/// Chooses how many screen pixels one canvas unit covers. With ScaleWithScreenSize the
/// factor blends the width ratio and the height ratio logarithmically by
/// matchWidthOrHeight (0: match width, 1: match height), so that a layout authored at the
/// reference resolution keeps its proportions on other screens. With Expand the canvas is
/// never smaller than the reference resolution on either axis, so a layout authored for it
/// keeps its spacing at any aspect ratio and the extra room goes to the longer side.
class CanvasScaler final : public Component {
  DEFUSE_COMPONENT(CanvasScaler)
 public:
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1080.0F, 1920.0F};
  float matchWidthOrHeight = 0.0F;
  /// Used by ConstantPixelSize.
  float scaleFactor = 1.0F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("uiScaleMode", &CanvasScaler::uiScaleMode)("referenceResolution", &CanvasScaler::referenceResolution)(
        "matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)("scaleFactor", &CanvasScaler::scaleFactor);
  }

  /// Screen pixels per canvas unit for a screen of this size.
  [[nodiscard]] float ScaleFactorFor(Vec2 screenSize) const;
};

}  // namespace engine

DEFUSE_ENUM_NAMES(engine::ScaleMode, {"ConstantPixelSize", engine::ScaleMode::ConstantPixelSize},
                  {"ScaleWithScreenSize", engine::ScaleMode::ScaleWithScreenSize},
                  {"Expand", engine::ScaleMode::Expand});
