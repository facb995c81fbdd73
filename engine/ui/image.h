#pragma once

#include <string>

#include "engine/core/draw_queue.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType {
  Simple,  // the whole quad
  Filled,  // a part of the quad given by fillMethod and fillAmount
};

/// A sprite or a solid colour filling the element's rectangle, optionally with rounded
/// corners, optionally filled partially (progress bars, radial timers).
class Image : public Graphic {
  DEFUSE_COMPONENT(Image)
 public:
  /// Resource path of the texture ("ui/coin"); empty draws a solid colour.
  std::string sprite;
  ImageType type = ImageType::Simple;
  ImageFill fillMethod = ImageFill::Horizontal;
  float fillAmount = 1.0F;
  /// Corner radius in canvas units.
  float cornerRadius = 0.0F;

  template <typename T>
  static void DescribeFields(T& t) {
    Graphic::DescribeFields(t);
    // The content key is "imageType": "type" names the component class in content.
    t("sprite", &Image::sprite)("imageType", &Image::type)("fillMethod", &Image::fillMethod)(
        "fillAmount", &Image::fillAmount)("cornerRadius", &Image::cornerRadius);
  }

  void AppendDrawItems(const std::array<Vec2, 4>& corners, Color color, float pixelsPerUnit,
                       std::vector<UiDrawItem>& out) const override;
};

}  // namespace engine

DEFUSE_ENUM_NAMES(engine::ImageType, {"Simple", engine::ImageType::Simple}, {"Filled", engine::ImageType::Filled});
