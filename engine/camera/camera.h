#pragma once

#include <vector>

#include "engine/core/layers.h"
#include "engine/core/world.h"

namespace engine {

/// What a camera does to its viewport before drawing.
enum class CameraClearFlags {
  Skybox,      // drawn as a solid background colour (there is no sky renderer)
  SolidColor,  // colour and depth cleared to backgroundColor
  Depth,       // depth only: the picture of earlier cameras stays underneath
  Nothing,     // neither colour nor depth
};

/// A view into the world. The camera looks along its transform's +Z with +Y up (the
/// engine is left-handed). Camera space keeps that orientation: +X right, +Y up, +Z away
/// from the camera, so a camera-space z is the distance along the view direction.
/// projectionMatrix() maps camera space onto GL's clip space (x, y, z in [-w, w]).
///
/// Viewport coordinates run from (0, 0) at the lower-left to (1, 1) at the upper-right of
/// this camera's own rectangle; screen coordinates are window pixels from the lower-left.
/// Every conversion works without a renderer: the pixel size comes from world.screen().
class Camera : public Component {
  DEFUSE_COMPONENT(Camera)
 public:
  /// Vertical field of view in degrees (perspective).
  float fieldOfView = 60.0F;
  float nearClipPlane = 0.3F;
  float farClipPlane = 1000.0F;
  bool orthographic = false;
  /// Half the vertical extent of the view in world units (orthographic).
  float orthographicSize = 5.0F;
  /// Normalised viewport: x, y of the lower-left corner, width, height in [0, 1].
  Rect rect{0.0F, 0.0F, 1.0F, 1.0F};
  LayerMask cullingMask = kAllLayers;
  /// Cameras draw in increasing depth; a later camera draws over an earlier one.
  float depth = 0.0F;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19F, 0.30F, 0.47F, 1.0F};
  /// Drawn after the screen-space interface instead of before it (in depth order among such
  /// cameras), so what it sees stands in front of every canvas: 3D items flying to a UI
  /// counter. Such a camera usually clears depth only and sees one layer.
  bool drawOverUi = false;

  template <typename T>
  static void DescribeFields(T& t) {
    t("fieldOfView", &Camera::fieldOfView)("nearClipPlane", &Camera::nearClipPlane)(
        "farClipPlane", &Camera::farClipPlane)("orthographic", &Camera::orthographic)(
        "orthographicSize", &Camera::orthographicSize)("rect", &Camera::rect)("cullingMask", &Camera::cullingMask)(
        "depth", &Camera::depth)("clearFlags", &Camera::clearFlags)("backgroundColor", &Camera::backgroundColor)(
        "drawOverUi", &Camera::drawOverUi);
  }

  /// The first enabled camera on an active object tagged "MainCamera", or nullptr.
  static Camera* main(World& world);
  /// Every enabled camera on an active object, in drawing order (increasing depth; equal
  /// depths keep creation order).
  static std::vector<Camera*> allCameras(World& world);

  /// The camera's viewport in screen pixels.
  [[nodiscard]] Rect pixelRect() const;
  [[nodiscard]] int pixelWidth() const;
  [[nodiscard]] int pixelHeight() const;
  /// Width over height of the viewport in pixels.
  [[nodiscard]] float aspect() const;

  [[nodiscard]] Mat4 projectionMatrix() const;
  /// World to camera space: the inverse of the camera's position and rotation (scale is
  /// ignored, so a scaled parent does not distort the view).
  [[nodiscard]] Mat4 worldToCameraMatrix() const;
  [[nodiscard]] Mat4 cameraToWorldMatrix() const;

  /// z of the result is the distance in front of the camera along its forward axis.
  [[nodiscard]] Vec3 WorldToViewportPoint(Vec3 world) const;
  [[nodiscard]] Vec3 WorldToScreenPoint(Vec3 world) const;
  /// z of the input is the distance in front of the camera.
  [[nodiscard]] Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  [[nodiscard]] Vec3 ScreenToWorldPoint(Vec3 screen) const;
  [[nodiscard]] Vec3 ScreenToViewportPoint(Vec3 screen) const;
  [[nodiscard]] Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  /// A ray from the near plane through the point (z of the input is ignored). Perspective
  /// rays start at the near plane and spread from the camera's position; orthographic rays
  /// all run along the forward axis.
  [[nodiscard]] Ray ViewportPointToRay(Vec3 viewport) const;
  [[nodiscard]] Ray ScreenPointToRay(Vec3 screen) const;
  [[nodiscard]] Ray ScreenPointToRay(Vec2 screen) const { return ScreenPointToRay(Vec3(screen, 0.0F)); }

 private:
  /// Camera-space point at viewport (x, y) and distance z.
  [[nodiscard]] Vec3 ViewportToCameraPoint(Vec3 viewport) const;
};

}  // namespace engine

DEFUSE_ENUM_NAMES(engine::CameraClearFlags, {"Skybox", engine::CameraClearFlags::Skybox},
                  {"SolidColor", engine::CameraClearFlags::SolidColor}, {"Depth", engine::CameraClearFlags::Depth},
                  {"Nothing", engine::CameraClearFlags::Nothing});
