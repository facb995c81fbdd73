/*
 * Keeps local position, rotation and scale as the source of truth and derives world values from
 * them through the parent chain. Setters store a local value and call MarkDirty, which invalidates
 * the subtree; localToWorldMatrix rebuilds the cached matrix on the next read. World setters
 * convert into the parent's space and go through the local setters.
 */
#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.h"

namespace engine {

namespace {
// Shared by all transforms, so each change gets a unique, rising version.
uint64_t g_transformVersion = 0;
}

uint64_t Transform::latestVersion() {
  return g_transformVersion;
}

// Does not stop at an already dirty transform: versions must rise on every change, and descendants
// depend on this matrix.
void Transform::MarkDirty() {
  m_dirty = true;
  m_version = ++g_transformVersion;
  const size_t n = m_object->childCount();
  for (size_t i = 0; i < n; ++i) m_object->GetChild(i)->transform().MarkDirty();
}

void Transform::SetLocalPosition(Vec3 p) {
  m_localPosition = p;
  MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
  m_localRotation = glm::normalize(q);
  MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
  m_localScale = s;
  MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
  if (m_dirty) {
    Mat4 local = glm::translate(Mat4(1.0F), m_localPosition) * glm::mat4_cast(m_localRotation) *
                 glm::scale(Mat4(1.0F), m_localScale);
    const Object* parent = m_object->parent();
    // Scale applies first, then rotation, translation and the parent's matrix. The recursion
    // refreshes dirty ancestors on the way.
    m_world = parent ? parent->transform().localToWorldMatrix() * local : local;
    m_dirty = false;
  }
  return m_world;
}

Mat4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::position() const {
  return Vec3(localToWorldMatrix()[3]);
}

Quat Transform::rotation() const {
  const Object* parent = m_object->parent();
  return parent ? parent->transform().rotation() * m_localRotation : m_localRotation;
}

Vec3 Transform::lossyScale() const {
  const Object* parent = m_object->parent();
  return parent ? parent->transform().lossyScale() * m_localScale : m_localScale;
}

void Transform::SetPosition(Vec3 worldPosition) {
  const Object* parent = m_object->parent();
  SetLocalPosition(parent ? parent->transform().InverseTransformPoint(worldPosition) : worldPosition);
}

void Transform::SetRotation(Quat worldRotation) {
  const Object* parent = m_object->parent();
  SetLocalRotation(parent ? glm::inverse(parent->transform().rotation()) * worldRotation : worldRotation);
}

Vec3 Transform::TransformPoint(Vec3 p) const {
  return Vec3(localToWorldMatrix() * Vec4(p, 1.0F));
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
  return Vec3(worldToLocalMatrix() * Vec4(p, 1.0F));
}

void Transform::Translate(Vec3 delta, Space space) {
  // The delta is turned by rotation only, so scale does not change the distance moved.
  if (space == Space::Self) delta = rotation() * delta;
  SetPosition(position() + delta);
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
  const Quat q = QuatFromEulerDegrees(eulerDegrees);
  if (space == Space::Self) {
    SetLocalRotation(m_localRotation * q);
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  const Quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // With the point at the origin, axis +Y and 90 degrees, position (1,0,0) moves to (0,0,-1).
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
  const Vec3 dir = worldTarget - position();
  // A target at the object's own position gives no direction to normalize, so the rotation stays.
  if (glm::length(dir) < 1e-6F) return;
  // quatLookAtLH points +Z along dir, which is this engine's forward.
  SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

}  // namespace engine
