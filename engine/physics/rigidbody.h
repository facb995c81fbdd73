#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;

namespace detail {
struct BodyProxy;
}

enum class ForceMode {
  Force,           // newtons, spread over the physics step (mass matters)
  Acceleration,    // metres per second squared over the step (mass ignored)
  Impulse,         // newton-seconds, at once (mass matters)
  VelocityChange,  // metres per second, at once (mass ignored)
};

/// Axes a body may not move along or turn about (bits combine).
enum RigidbodyConstraints : int {
  kFreezeNone = 0,
  kFreezePositionX = 1 << 1,
  kFreezePositionY = 1 << 2,
  kFreezePositionZ = 1 << 3,
  kFreezeRotationX = 1 << 4,
  kFreezeRotationY = 1 << 5,
  kFreezeRotationZ = 1 << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

/// Makes its object a simulated body. The solid colliders on the object and its descendants
/// form the body's shape. A dynamic body writes its simulated pose to the transform after
/// every physics step; moving the transform from code teleports it. A kinematic body is
/// never moved by the simulation: it follows its transform and pushes dynamic bodies.
/// Bodies never fall asleep (the game has few of them, and static colliders move freely).
class Rigidbody : public Component {
  DEFUSE_COMPONENT(Rigidbody)
 public:
  float mass = 1.0F;
  /// Linear and angular drag in the usual game sense: the velocity loses about this
  /// fraction per second at small values.
  float drag = 0.0F;
  float angularDrag = 0.05F;
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;
  /// Swept collision: a small, fast body (a ball in a glass) is stopped by a thin wall it
  /// would otherwise pass through between two steps.
  bool continuousCollision = false;
  int constraints = kFreezeNone;  // RigidbodyConstraints bits
  template <typename T>
  static void DescribeFields(T& t) {
    t("mass", &Rigidbody::mass)("drag", &Rigidbody::drag)("angularDrag", &Rigidbody::angularDrag)(
        "useGravity", &Rigidbody::useGravity)("isKinematic", &Rigidbody::isKinematic)(
        "freezeRotation", &Rigidbody::freezeRotation)("constraints", &Rigidbody::constraints)(
        "continuousCollision", &Rigidbody::continuousCollision);
  }

  [[nodiscard]] Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  /// Radians per second about each world axis.
  [[nodiscard]] Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 w);

  /// Force and Acceleration act during the next physics step (kept until a step runs);
  /// Impulse and VelocityChange change the velocity at once.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  /// Moves the body to a world position (and rotation) at the next physics step.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  /// Position of the body in world space (its object's position).
  [[nodiscard]] Vec3 position() const;
  [[nodiscard]] bool isRegistered() const { return m_proxy != nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  [[nodiscard]] btRigidBody* body() const;

  PhysicsWorld* m_physics = nullptr;
  detail::BodyProxy* m_proxy = nullptr;
  // Velocities and pending work while the body is not (yet) simulated.
  Vec3 m_velocity{0.0F};
  Vec3 m_angularVelocity{0.0F};
  Vec3 m_force{0.0F};   // accumulated for the next step, in newtons
  Vec3 m_torque{0.0F};  // accumulated for the next step, in newton-metres
  std::optional<Vec3> m_movePosition;
  std::optional<Quat> m_moveRotation;
};

}  // namespace engine
