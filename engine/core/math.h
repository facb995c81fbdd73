#pragma once
// Math vocabulary of the engine. The world is left-handed like most game engines:
// +X right, +Y up, +Z forward (a camera looks along its transform's +Z).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1.0F;
  float g = 1.0F;
  float b = 1.0F;
  float a = 1.0F;

  constexpr Color() = default;
  constexpr Color(float rr, float gg, float bb, float aa = 1.0F) : r(rr), g(gg), b(bb), a(aa) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92F, 0.016F, 1}; }

  /// Parses "#rrggbb" or "#rrggbbaa"; returns false on anything else.
  static bool FromHex(const std::string& text, Color& out);
  [[nodiscard]] std::string ToHex() const;

  [[nodiscard]] Vec4 ToVec4() const { return {r, g, b, a}; }
  static Color Lerp(const Color& from, const Color& to, float t);

  friend bool operator==(const Color&, const Color&) = default;
};

/// A ray with a normalised direction.
struct Ray {
  Vec3 origin{0.0F};
  Vec3 direction{0.0F, 0.0F, 1.0F};
  [[nodiscard]] Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// A screen or viewport rectangle: x, y of the lower-left corner, width, height.
struct Rect {
  float x = 0.0F;
  float y = 0.0F;
  float width = 0.0F;
  float height = 0.0F;
  [[nodiscard]] bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

/// Euler angles in degrees, applied Z, then X, then Y (roll, pitch, yaw), as game content expects.
Quat QuatFromEulerDegrees(Vec3 degrees);
Vec3 EulerDegreesFromQuat(const Quat& q);

float Clamp01(float v);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);

}  // namespace engine
