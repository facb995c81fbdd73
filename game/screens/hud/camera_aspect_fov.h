#pragma once

#include "engine/core/component.h"

namespace engine {
class Camera;
}

namespace game {

/// Sits on the bomb's camera and gives it the view angle of the window's shape. The game's
/// canvases keep their vertical spacing at any aspect ratio, so a landscape window has the
/// same height for the bomb as a portrait one but far more width: a narrower view there
/// draws the bomb larger, still clear of the clock above and the banner below.
///
/// Only the resting view is set, when the window turns between portrait and landscape and
/// the camera still shows the resting view of the other shape; a close-up's view angle is
/// left alone.
class CameraAspectFov : public engine::Component {
  DEFUSE_COMPONENT(CameraAspectFov)

 public:
  /// Vertical view angles in degrees, for a window at least as tall as wide and for a wider
  /// one.
  float portraitFov = 50.0F;
  float landscapeFov = 36.0F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("portraitFov", &CameraAspectFov::portraitFov)("landscapeFov", &CameraAspectFov::landscapeFov);
  }

  void Start() override;
  void Update() override;

 private:
  void Fit(bool force);

  bool m_fitted = false;
  bool m_portrait = true;
};

}  // namespace game
