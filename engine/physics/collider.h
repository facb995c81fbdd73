#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

namespace detail {
struct ColliderProxy;
struct ColliderShape;
}  // namespace detail

/// Surface properties of a collider. Bullet has a single friction coefficient, so contacts
/// use the dynamic friction; the static one is kept for content and tools. Two touching
/// surfaces combine friction and bounciness by averaging them.
struct PhysicMaterial {
  float dynamicFriction = 0.6F;
  float staticFriction = 0.6F;
  float bounciness = 0.0F;
  template <typename T>
  static void DescribeFields(T& t) {
    t("dynamicFriction", &PhysicMaterial::dynamicFriction)("staticFriction", &PhysicMaterial::staticFriction)(
        "bounciness", &PhysicMaterial::bounciness);
  }
};

/// An axis-aligned box in world space.
struct Bounds {
  Vec3 center{0.0F};
  Vec3 extents{0.0F};  // half the size
  [[nodiscard]] Vec3 min() const { return center - extents; }
  [[nodiscard]] Vec3 max() const { return center + extents; }
  [[nodiscard]] Vec3 size() const { return extents * 2.0F; }
  [[nodiscard]] bool Contains(Vec3 p) const {
    const Vec3 lo = min();
    const Vec3 hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
  }
};

/// The shape parameters a collider was last built from; a change rebuilds the shape.
using ColliderShapeKey = std::array<float, 8>;

/// Base of every collider. A collider takes part in physics while it is enabled and its
/// object is active: it registers with the world's PhysicsWorld in OnEnable and leaves it
/// in OnDisable (which also runs before OnDestroy). The PhysicsWorld must be added to the
/// world before colliders are enabled; colliders enabled without one are inert.
///
/// A solid collider on an object that has a Rigidbody on itself or an ancestor becomes a
/// part of that body; any other collider, and every trigger, stands on its own and follows
/// its transform. `center` is in the object's local space (scaled with it).
class Collider : public Component {
 public:
  bool isTrigger = false;
  PhysicMaterial material;
  Vec3 center{0.0F};

  /// World-space bounding box of the collider (an empty box at its centre while it is not
  /// registered).
  [[nodiscard]] Bounds bounds() const;
  /// The body this collider moves with, or nullptr for a static or trigger collider.
  [[nodiscard]] Rigidbody* attachedRigidbody() const;
  /// True while the collider is part of the physics world.
  [[nodiscard]] bool isRegistered() const { return m_proxy != nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  template <typename T>
  static void DescribeColliderFields(T& t) {
    t("isTrigger", &Collider::isTrigger)("material", &Collider::material)("center", &Collider::center);
  }

  /// Builds the Bullet shape for the given world scale, centred on the collider's centre.
  /// `convex` asks for a convex shape (parts of moving bodies must be convex).
  virtual void BuildShape(Vec3 lossyScale, bool convex, detail::ColliderShape& out) const = 0;
  /// The values BuildShape reads, compared at every physics step.
  [[nodiscard]] virtual ColliderShapeKey shapeKey() const = 0;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* m_physics = nullptr;
  detail::ColliderProxy* m_proxy = nullptr;
};

}  // namespace engine
