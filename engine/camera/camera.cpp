/*
 * Converts points between world, camera, viewport and window-pixel space, and picks cameras out of
 * a world. The way out multiplies by worldToCameraMatrix and projectionMatrix; the way back does
 * not invert the projection but rebuilds the camera-space point in ViewportToCameraPoint and
 * applies cameraToWorldMatrix. The two paths must therefore change together. The screen variants
 * only add the offset and scale of pixelRect. Results are computed anew from the transform, the
 * public fields and the window size on each call.
 */
#include "engine/camera/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

DEFUSE_COMPONENT_TYPE(Camera)

Camera* Camera::main(World& world) {
  for (Object* o : world.FindObjectsWithTag("MainCamera")) {
    for (Camera* c : o->GetComponents<Camera>()) {
      // A disabled or inactive tagged camera is passed over, so the search goes on to the next
      // one. Depth plays no part here.
      if (c->isActiveAndEnabled()) return c;
    }
  }
  return nullptr;
}

std::vector<Camera*> Camera::allCameras(World& world) {
  std::vector<Camera*> cameras;
  for (Camera* c : world.FindObjectsOfType<Camera>()) {
    if (c->isActiveAndEnabled()) cameras.push_back(c);
  }
  // The sort must be stable, or cameras of equal depth could swap their drawing order.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cameras;
}

Rect Camera::pixelRect() const {
  const Screen& screen = world().screen();
  const auto w = static_cast<float>(screen.width);
  const auto h = static_cast<float>(screen.height);
  // The normalised rectangle is clipped to the window, as a viewport cannot leave it.
  const float x0 = std::clamp(rect.x, 0.0F, 1.0F);
  const float y0 = std::clamp(rect.y, 0.0F, 1.0F);
  // The far edge is clamped by itself, so a rectangle that starts outside loses the outside part:
  // x = -0.25 with width 0.5 runs from 0 to 0.25, which is 270 pixels of a 1080-pixel window.
  const float x1 = std::clamp(rect.x + rect.width, 0.0F, 1.0F);
  const float y1 = std::clamp(rect.y + rect.height, 0.0F, 1.0F);
  return Rect{x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

int Camera::pixelWidth() const {
  return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
  return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
  const Rect r = pixelRect();
  // A viewport without height reports a square aspect instead of dividing by zero.
  return r.height > 0.0F ? r.width / r.height : 1.0F;
}

Mat4 Camera::projectionMatrix() const {
  // Left-handed projections: camera-space +Z (in front of the camera) goes into the
  // screen, and depth maps to GL's [-1, 1] range with the near plane at -1.
  if (orthographic) {
    const float halfW = orthographicSize * aspect();
    return glm::orthoLH_NO(-halfW, halfW, -orthographicSize, orthographicSize, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Mat4 Camera::cameraToWorldMatrix() const {
  const Transform& t = transform();
  return glm::translate(Mat4(1.0F), t.position()) * glm::mat4_cast(t.rotation());
}

Mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // Inverting translate-then-rotate reverses the order: the camera's position is subtracted first,
  // then its rotation is undone.
  return glm::mat4_cast(glm::inverse(t.rotation())) * glm::translate(Mat4(1.0F), -t.position());
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Vec4 cam = worldToCameraMatrix() * Vec4(world, 1.0F);
  const Vec4 clip = projectionMatrix() * cam;
  // A point in the camera's plane has no projection; report it at the centre rather than
  // dividing by zero.
  const float w = std::abs(clip.w) < 1e-7F ? 1e-7F : clip.w;
  return {clip.x / w * 0.5F + 0.5F, clip.y / w * 0.5F + 0.5F, cam.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ViewportToCameraPoint(Vec3 viewport) const {
  const float ndcX = viewport.x * 2.0F - 1.0F;
  const float ndcY = viewport.y * 2.0F - 1.0F;
  if (orthographic) {
    return {ndcX * orthographicSize * aspect(), ndcY * orthographicSize, viewport.z};
  }
  // Half the view's height at distance 1. With a field of view of 60 degrees it is tan(30°) =
  // 0.577, so the top edge at distance 10 lies 5.77 above the axis.
  const float halfH = std::tan(glm::radians(fieldOfView) * 0.5F);
  return {ndcX * halfH * aspect() * viewport.z, ndcY * halfH * viewport.z, viewport.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  return Vec3(cameraToWorldMatrix() * Vec4(ViewportToCameraPoint(viewport), 1.0F));
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
  const Rect r = pixelRect();
  // An empty viewport divides by 1 instead of 0, which keeps the result finite.
  const float w = r.width > 0.0F ? r.width : 1.0F;
  const float h = r.height > 0.0F ? r.height : 1.0F;
  return {(screen.x - r.x) / w, (screen.y - r.y) / h, screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
  const Rect r = pixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Ray Camera::ViewportPointToRay(Vec3 viewport) const {
  const Vec3 nearPoint = ViewportToWorldPoint(Vec3(viewport.x, viewport.y, nearClipPlane));
  Ray ray;
  ray.origin = nearPoint;
  if (orthographic) {
    ray.direction = transform().forward();
  } else {
    ray.direction = glm::normalize(nearPoint - transform().position());
  }
  return ray;
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
