#pragma once

#include "engine/core/layers.h"
#include "engine/core/world.h"

namespace engine {

enum class LightType { Directional, Point };

/// A light for the lit surfaces. A directional light shines along its transform's +Z from
/// infinitely far; a point light shines from its position and fades to nothing at `range`.
/// The renderer uses at most four lights at a time: directional ones first, then the
/// point lights nearest to the camera, brightest first among equals.
class Light : public Component {
  DEFUSE_COMPONENT(Light)
 public:
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1.0F;
  float range = 10.0F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("lightType", &Light::type)("color", &Light::color)("intensity", &Light::intensity)("range", &Light::range);
  }
};

}  // namespace engine

DEFUSE_ENUM_NAMES(engine::LightType, {"Directional", engine::LightType::Directional},
                  {"Point", engine::LightType::Point});
