#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

class Object;

enum class Space { Self, World };

/// Position, rotation and scale of an object relative to its parent. The world matrix is
/// cached and recomputed lazily after any change here or in an ancestor.
class Transform {
 public:
  explicit Transform(Object& owner) : m_object(&owner) {}

  [[nodiscard]] Object& object() const { return *m_object; }

  [[nodiscard]] Vec3 localPosition() const { return m_localPosition; }
  [[nodiscard]] Quat localRotation() const { return m_localRotation; }
  [[nodiscard]] Vec3 localScale() const { return m_localScale; }
  [[nodiscard]] Vec3 localEulerAngles() const { return EulerDegreesFromQuat(m_localRotation); }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(QuatFromEulerDegrees(degrees)); }

  [[nodiscard]] Vec3 position() const;
  [[nodiscard]] Quat rotation() const;
  [[nodiscard]] Vec3 eulerAngles() const { return EulerDegreesFromQuat(rotation()); }
  /// World scale ignoring shear, as most engines report it.
  [[nodiscard]] Vec3 lossyScale() const;
  void SetPosition(Vec3 worldPosition);
  void SetRotation(Quat worldRotation);
  void SetEulerAngles(Vec3 degrees) { SetRotation(QuatFromEulerDegrees(degrees)); }

  [[nodiscard]] const Mat4& localToWorldMatrix() const;
  [[nodiscard]] Mat4 worldToLocalMatrix() const;

  [[nodiscard]] Vec3 TransformPoint(Vec3 p) const;
  [[nodiscard]] Vec3 InverseTransformPoint(Vec3 p) const;
  [[nodiscard]] Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  [[nodiscard]] Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }

  [[nodiscard]] Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  [[nodiscard]] Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  [[nodiscard]] Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

  void Translate(Vec3 delta, Space space = Space::Self);
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3(0, 1, 0));

  /// Bumped whenever the world matrix may have changed (own or ancestor change, reparenting).
  /// Systems that mirror transforms (physics, rendering) compare it to skip unchanged objects.
  [[nodiscard]] uint64_t version() const { return m_version; }
  /// The highest version handed out so far: unchanged means no transform anywhere moved.
  [[nodiscard]] static uint64_t latestVersion();

  /// Called by the hierarchy when the parent changes.
  void MarkDirty();

 private:
  Object* m_object;
  Vec3 m_localPosition{0.0F};
  Quat m_localRotation{1.0F, 0.0F, 0.0F, 0.0F};
  Vec3 m_localScale{1.0F};
  mutable Mat4 m_world{1.0F};
  mutable bool m_dirty = true;
  uint64_t m_version = 0;
};

}  // namespace engine
