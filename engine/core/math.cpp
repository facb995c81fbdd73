/*
 * Converts colours to and from hex text and rotations to and from Euler angles, and limits or
 * steps plain numbers. The two rotation functions are a pair built on the product Y * X * Z, so a
 * change of order in one must be matched in the other.
 */
#include "engine/core/math.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// `out` is written only on success. Without alpha digits the fourth channel keeps its 1: "#ff8000"
// gives 1, 128/255, 0 and 1.
bool Color::FromHex(const std::string& text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  float channels[4] = {1, 1, 1, 1};
  const size_t count = (text.size() - 1) / 2;
  for (size_t i = 0; i < count; ++i) {
    const int hi = HexDigit(text[1 + i * 2]);
    const int lo = HexDigit(text[2 + i * 2]);
    if (hi < 0 || lo < 0) return false;
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0F;
  }
  out = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

std::string Color::ToHex() const {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F)); };
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", byte(r), byte(g), byte(b), byte(a));
  return buf;
}

Color Color::Lerp(const Color& from, const Color& to, float t) {
  t = Clamp01(t);
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

Quat QuatFromEulerDegrees(Vec3 degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

Vec3 EulerDegreesFromQuat(const Quat& qIn) {
  // Inverse of QuatFromEulerDegrees (Y * X * Z order).
  const Quat q = glm::normalize(qIn);
  const glm::mat3 m = glm::mat3_cast(q);
  // m = Ry * Rx * Rz; m[col][row]
  const float sx = -m[2][1];
  float x = 0;
  float y = 0;
  float z = 0;
  if (std::abs(sx) < 0.99999F) {
    x = std::asin(std::clamp(sx, -1.0F, 1.0F));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With x at 90 degrees either way, y and z turn about the same axis and cannot be told apart.
    // z is set to 0 and y takes both: (90, 30, 10) comes back as (90, 20, 0), the same rotation.
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  Vec3 deg = glm::degrees(Vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    if (deg[i] < 0) deg[i] += 360.0F;
    // Still needed after the line above: a tiny negative angle plus 360 rounds to exactly 360 in a
    // float.
    if (deg[i] >= 360.0F) deg[i] -= 360.0F;
  }
  return deg;
}

float Clamp01(float v) {
  return std::clamp(v, 0.0F, 1.0F);
}

float InverseLerp(float a, float b, float v) {
  if (a == b) return 0.0F;
  return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  // Landing on the target avoids overshooting: from 0 to 1 in steps of 0.3 gives 0.3, 0.6, 0.9, 1.
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace engine
