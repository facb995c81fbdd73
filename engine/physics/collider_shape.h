#pragma once
// Internal to the physics library: the Bullet shape built for one collider, with the
// triangle data a mesh shape refers to. Only .cpp files of engine/physics include this.

#include <btBulletCollisionCommon.h>

#include <memory>

namespace engine::detail {

struct ColliderShape {
  // Declared first so that it outlives the shape that points into it.
  std::unique_ptr<btTriangleMesh> mesh;
  std::unique_ptr<btCollisionShape> shape;
};

}  // namespace engine::detail
