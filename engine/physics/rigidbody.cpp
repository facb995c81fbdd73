/*
 * Drives a Bullet body from game code, and keeps working on stored values while there is none.
 * Enabling the component registers it with the world's PhysicsWorld, and disabling or destroying
 * it unregisters it. Velocity reads go to the live body if body() finds one, otherwise to the
 * member copies. Impulses and velocity changes pass through the setters at once, whereas forces,
 * torques and moves are only recorded here for a later physics step.
 */
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/physics_proxy.h"
#include "engine/physics/physics_world.h"

namespace engine {

DEFUSE_COMPONENT_TYPE(Rigidbody)

namespace {
btVector3 BodyToBt(Vec3 v) {
  return {v.x, v.y, v.z};
}
Vec3 BodyFromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
}  // namespace

void Rigidbody::OnEnable() {
  PhysicsWorld* physics = PhysicsWorld::Of(world());
  if (!physics) {
    log::Warning("Rigidbody on \"{}\" is inert: the world has no PhysicsWorld", object().name);
    return;
  }
  physics->Register(*this);
}

void Rigidbody::OnDisable() {
  if (m_physics) m_physics->Unregister(*this);
}

void Rigidbody::OnDestroy() {
  if (m_physics) m_physics->Unregister(*this);
}

btRigidBody* Rigidbody::body() const {
  return m_proxy ? m_proxy->body.get() : nullptr;
}

Vec3 Rigidbody::velocity() const {
  const btRigidBody* b = body();
  return b ? BodyFromBt(b->getLinearVelocity()) : m_velocity;
}

void Rigidbody::SetVelocity(Vec3 v) {
  // The copy keeps v as asked, before the body's factor masks it, and is what velocity() returns
  // while there is no body.
  m_velocity = v;
  // Frozen axes stay still whatever is asked of them.
  if (btRigidBody* b = body()) b->setLinearVelocity(BodyToBt(v) * b->getLinearFactor());
}

Vec3 Rigidbody::angularVelocity() const {
  const btRigidBody* b = body();
  return b ? BodyFromBt(b->getAngularVelocity()) : m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  m_angularVelocity = w;
  if (btRigidBody* b = body()) b->setAngularVelocity(BodyToBt(w) * b->getAngularFactor());
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (isKinematic) return;  // nothing pushes a kinematic body
  // The floor keeps the divisions below finite: a mass of 0 counts as 0.0001.
  const float m = std::max(mass, 1e-4F);
  switch (mode) {
    case ForceMode::Force:
      m_force += force;
      break;
    case ForceMode::Acceleration:
      // Stored as a force, so the mass goes in here: 12 m/s² on 2 kg adds 24 N.
      m_force += force * m;
      break;
    case ForceMode::Impulse:
      SetVelocity(velocity() + force / m);
      break;
    case ForceMode::VelocityChange:
      SetVelocity(velocity() + force);
      break;
  }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  if (isKinematic) return;
  const btRigidBody* b = body();
  // Turning the torque into a change of angular velocity needs the inertia; without a
  // simulated body the shape is unknown, so a unit inertia per kilogram stands in.
  const auto angularChange = [&](Vec3 impulse) -> Vec3 {
    if (b) return BodyFromBt(b->getInvInertiaTensorWorld() * BodyToBt(impulse));
    return impulse / std::max(mass, 1e-4F);
  };
  switch (mode) {
    case ForceMode::Force:
      m_torque += torque;
      break;
    case ForceMode::Acceleration: {
      // The torque that gives this angular acceleration: the inertia applied to it.
      Vec3 t = torque * std::max(mass, 1e-4F);
      if (b) {
        const btMatrix3x3 inv = b->getInvInertiaTensorWorld();
        // A zero determinant means the inverse inertia cannot be inverted back, for example when
        // an axis has no inverse inertia; t then keeps the mass-based estimate.
        if (inv.determinant() != 0) t = BodyFromBt(inv.inverse() * BodyToBt(torque));
      }
      m_torque += t;
      break;
    }
    case ForceMode::Impulse:
      SetAngularVelocity(angularVelocity() + angularChange(torque));
      break;
    case ForceMode::VelocityChange:
      SetAngularVelocity(angularVelocity() + torque);
      break;
  }
}

void Rigidbody::MovePosition(Vec3 position) {
  m_movePosition = position;
}

void Rigidbody::MoveRotation(Quat rotation) {
  m_moveRotation = rotation;
}

Vec3 Rigidbody::position() const {
  return transform().position();
}

}  // namespace engine
