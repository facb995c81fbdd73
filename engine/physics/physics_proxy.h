#pragma once
// Internal to the physics library: what the PhysicsWorld keeps in Bullet for each
// registered collider and body. Only .cpp files of engine/physics include this.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/collider_shape.h"

namespace engine {
class Object;
class Rigidbody;
}  // namespace engine

namespace engine::detail {

struct BodyProxy;

/// Bullet user index of a collision object: which proxy its user pointer names.
inline constexpr int kColliderObject = 0;
inline constexpr int kBodyObject = 1;

struct ColliderProxy {
  uint64_t id = 0;  // never reused, so trigger pairs outlive pointer reuse safely
  Collider* collider = nullptr;
  Object* object = nullptr;
  ColliderShape shape;
  bool builtConvex = false;
  ColliderShapeKey key{};
  Vec3 scale{1.0F};
  bool trigger = false;
  uint64_t version = 0;  // transform version last pushed
  bool synced = false;
  // Registered since the last physics step: code usually sets the fields right after
  // adding the component, so queries keep comparing this one's shape until the step.
  bool fresh = true;
  // Standing alone: its own static collision object.
  std::unique_ptr<btCollisionObject> standalone;
  // Part of a body: the compound child it is and its pose relative to the body.
  BodyProxy* body = nullptr;
  int childIndex = -1;
  btTransform local = btTransform::getIdentity();
};

struct BodyProxy {
  Rigidbody* rigidbody = nullptr;
  Object* object = nullptr;
  std::vector<ColliderProxy*> parts;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> filler;  // the shape of a body without colliders
  std::unique_ptr<btRigidBody> body;
  btVector3 inertia{1, 1, 1};  // local inertia per unit mass of the current shape
  bool inWorld = false;
  bool rebuild = true;
  bool kinematic = false;
  float mass = 1.0F;
  uint64_t writtenVersion = 0;  // transform version after the last push or write-back
  // A kinematic body moved by MovePosition/MoveRotation: the pose it moves from (where the
  // last physics step left it), until a step has carried it to its new pose.
  bool sweeping = false;
  btTransform sweepFrom = btTransform::getIdentity();
};

}  // namespace engine::detail
