/*
 * Moves an object and reports the triggers its path went through. TranslateLocal converts its
 * delta to world space and hands it to Translate. Translate casts its ray before writing the new
 * position, and handlers run only after the object has arrived.
 */
#include "engine/physics/kinematic_mover.h"

#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Boxes whose faces just meet count as overlapping.
bool Overlap(const Bounds& a, const Bounds& b) {
  const Vec3 d = glm::abs(a.center - b.center);
  const Vec3 e = a.extents + b.extents;
  return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

void Announce(Object& target, Component& other, bool enter) {
  const std::vector<Component*> components = target.GetComponents<Component>();
  for (Component* c : components) {
    if (enter) {
      c->OnTriggerEnter(other);
    } else {
      c->OnTriggerExit(other);
    }
  }
}

}  // namespace

void KinematicMover::TranslateLocal(Vec3 localDelta) {
  Transform& t = transform();
  const Vec3 before = t.position();
  // The transform itself applies the parent's rotation and scale: under a parent scaled by 2, a
  // local step of 1 reads back as 2.
  t.SetLocalPosition(t.localPosition() + localDelta);
  const Vec3 after = t.position();
  t.SetPosition(before);
  Translate(after - before);
}

void KinematicMover::Translate(Vec3 worldDelta) {
  Collider* own = GetComponent<Collider>();
  PhysicsWorld* physics = PhysicsWorld::Of(world());
  const float length = glm::length(worldDelta);
  std::vector<RaycastHit> crossed;
  Bounds end;
  // Zero length would divide by zero below; without a sweep the object still moves, and `end` goes
  // unread.
  if (own && own->isRegistered() && physics && length > 0.0F) {
    const Bounds start = own->bounds();
    end = start;
    end.center += worldDelta;
    const Ray ray{start.center, worldDelta / length};
    // The way of the leading face: the centre's path plus the body's half length ahead.
    const float reach = length + glm::dot(glm::abs(ray.direction), start.extents);
    for (const RaycastHit& hit : physics->RaycastAll(ray, reach, kAllLayers, QueryTriggers::Collide)) {
      if (hit.collider && hit.collider->isTrigger && hit.object != &object()) crossed.push_back(hit);
    }
  }
  transform().SetPosition(transform().position() + worldDelta);
  for (const RaycastHit& hit : crossed) {
    // That box, now at 3, is 2 from a border at 1 with half thickness 0.01; 2 exceeds 0.11, so it
    // was passed.
    Collider* trigger = hit.collider;
    // Still touching at the end: the step announces it, once.
    if (Overlap(trigger->bounds(), end)) continue;
    ++m_passed;
    Object& other = trigger->object();
    Announce(other, *own, true);
    Announce(object(), *trigger, true);
    Announce(other, *own, false);
    Announce(object(), *trigger, false);
  }
}

DEFUSE_COMPONENT_TYPE(KinematicMover)

}  // namespace engine
