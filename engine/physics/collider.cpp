/*
 * Ties a collider's enabled time to the world's PhysicsWorld and answers queries through the
 * proxy. Neither m_physics nor m_proxy is assigned here; PhysicsWorld has access to both as a
 * friend.
 */
#include "engine/physics/collider.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/physics_proxy.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void Collider::OnEnable() {
  PhysicsWorld* physics = PhysicsWorld::Of(world());
  if (!physics) {
    log::Warning("Collider on \"{}\" is inert: the world has no PhysicsWorld", object().name);
    return;
  }
  physics->Register(*this);
}

void Collider::OnDisable() {
  if (m_physics) m_physics->Unregister(*this);
}

void Collider::OnDestroy() {
  if (m_physics) m_physics->Unregister(*this);
}

Bounds Collider::bounds() const {
  // The proxy check comes first because m_physics is used below without a check of its own.
  if (!m_proxy) return Bounds{transform().TransformPoint(center), Vec3(0.0F)};
  return m_physics->BoundsOf(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // A proxy without a body also gives nullptr, as for static colliders and triggers.
  return (m_proxy && m_proxy->body) ? m_proxy->body->rigidbody : nullptr;
}

}  // namespace engine
