/*
 * Gives a test a world with physics already added, one-call builders that place a collider on a
 * new object, and a ray query that answers with an object's name.
 */
#pragma once
// Builders shared by the physics tests: a world with physics and quick collider objects.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"

namespace engine::testing {

struct PhysicsFixture {
  World world;
  // Must stay declared after `world`, which its initialiser uses; the world owns the system.
  PhysicsWorld* physics = world.AddSystem(std::make_unique<PhysicsWorld>());

  BoxCollider* Box(const std::string& name, Vec3 position, Vec3 size = Vec3(1.0F), Object* parent = nullptr) {
    Object* o = world.CreateObject(name, parent);
    o->transform().SetPosition(position);
    auto* box = o->AddComponent<BoxCollider>();
    // Set after the component is added: a query before the next step still picks it up, because a
    // newly registered collider counts as fresh.
    box->size = size;
    return box;
  }
  SphereCollider* Sphere(const std::string& name, Vec3 position, float radius = 0.5F) {
    Object* o = world.CreateObject(name);
    o->transform().SetPosition(position);
    auto* sphere = o->AddComponent<SphereCollider>();
    sphere->radius = radius;
    return sphere;
  }
  std::string FirstHit(const Ray& ray, float maxDistance = PhysicsWorld::kInfinity,
                       LayerMask mask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Collide) {
    // Raycast returns an empty optional on a miss, so `hit` is tested before use.
    auto hit = physics->Raycast(ray, maxDistance, mask, triggers);
    return hit ? hit->object->name : "";
  }
};

}  // namespace engine::testing
