#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_proxy.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using detail::BodyProxy;
using detail::ColliderProxy;

namespace {

btVector3 ToBt(Vec3 v) {
  return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
Quat FromBt(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}

/// The pose of an object's origin in world space (scale is baked into the shapes).
btTransform PoseOf(const Transform& t) {
  return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

/// The pose of a collider's centre: the centre moves with the object's scale.
btTransform PoseOf(const ColliderProxy& p) {
  const Transform& t = p.object->transform();
  return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(p.collider->center)));
}

bool NearlySame(const btTransform& a, const btTransform& b) {
  constexpr btScalar kEpsilon = 1e-5F;
  if ((a.getOrigin() - b.getOrigin()).length2() > kEpsilon * kEpsilon) return false;
  const btQuaternion qa = a.getRotation();
  const btQuaternion qb = b.getRotation();
  return std::abs(std::abs(qa.dot(qb)) - 1.0F) < kEpsilon;
}

/// The collider proxy behind a collision object as Bullet reports it: a compound child is
/// found through its shape, anything else through the object.
ColliderProxy* ProxyOf(const btCollisionObject* obj, const btCollisionShape* shape) {
  if (shape && shape->getUserPointer()) return static_cast<ColliderProxy*>(shape->getUserPointer());
  if (!obj || !obj->getUserPointer()) return nullptr;
  if (obj->getUserIndex() == detail::kColliderObject) return static_cast<ColliderProxy*>(obj->getUserPointer());
  auto* body = static_cast<BodyProxy*>(obj->getUserPointer());
  return body->parts.empty() ? nullptr : body->parts.front();
}

Object* OwnerOf(const btCollisionObject* obj) {
  if (!obj || !obj->getUserPointer()) return nullptr;
  if (obj->getUserIndex() == detail::kColliderObject) return static_cast<ColliderProxy*>(obj->getUserPointer())->object;
  return static_cast<BodyProxy*>(obj->getUserPointer())->object;
}

bool IsTriggerObject(const btCollisionObject* obj) {
  return (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0 &&
         obj->getUserIndex() == detail::kColliderObject;
}

// Contacts combine the materials of both surfaces by averaging, which is what content
// authors expect; Bullet's own rule multiplies them.
float MaterialValue(const btCollisionObjectWrapper* w, bool friction) {
  const ColliderProxy* p = ProxyOf(nullptr, w->getCollisionShape());
  if (!p && w->getCollisionObject()->getUserIndex() == detail::kColliderObject) {
    p = static_cast<const ColliderProxy*>(w->getCollisionObject()->getUserPointer());
  }
  if (p) return friction ? p->collider->material.dynamicFriction : p->collider->material.bounciness;
  return friction ? w->getCollisionObject()->getFriction() : w->getCollisionObject()->getRestitution();
}

// The collider a contact point of `obj` belongs to: the object's own collider, or the part
// of a body's compound at `childIndex`.
const ColliderProxy* PartAt(const btCollisionObject* obj, int childIndex) {
  if (!obj || !obj->getUserPointer()) return nullptr;
  if (obj->getUserIndex() == detail::kColliderObject) return static_cast<const ColliderProxy*>(obj->getUserPointer());
  const auto* body = static_cast<const BodyProxy*>(obj->getUserPointer());
  if (body->parts.empty()) return nullptr;
  if (childIndex >= 0 && childIndex < static_cast<int>(body->parts.size())) {
    return body->parts[static_cast<size_t>(childIndex)];
  }
  return body->parts.front();
}

bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
  cp.m_combinedFriction = 0.5F * (MaterialValue(w0, true) + MaterialValue(w1, true));
  cp.m_combinedRestitution = 0.5F * (MaterialValue(w0, false) + MaterialValue(w1, false));
  return true;
}

constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kStaticMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kKinematicMask =
    btBroadphaseProxy::AllFilter ^ (btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter);
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kDynamicMask = btBroadphaseProxy::AllFilter;

/// Decides whether a query looks at a collision object: the owner's layer must be in the
/// mask, and triggers are skipped when asked.
bool QueryAccepts(const btCollisionObject* obj, LayerMask mask, QueryTriggers triggers) {
  const Object* owner = OwnerOf(obj);
  if (!owner) return false;
  if (obj->getUserIndex() == detail::kBodyObject && static_cast<BodyProxy*>(obj->getUserPointer())->parts.empty()) {
    return false;  // a body without colliders has nothing to hit
  }
  if ((mask & (1u << (owner->layer() & 31))) == 0) return false;
  return !(triggers == QueryTriggers::Ignore && IsTriggerObject(obj));
}

struct RayCollector : btCollisionWorld::RayResultCallback {
  struct Candidate {
    ColliderProxy* proxy;
    float fraction;
    btVector3 normal;
  };
  LayerMask mask;
  QueryTriggers triggers;
  bool all;
  std::vector<Candidate> hits;

  RayCollector(LayerMask m, QueryTriggers t, bool everything) : mask(m), triggers(t), all(everything) {
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return QueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btCollisionObject* obj = r.m_collisionObject;
    ColliderProxy* proxy = nullptr;
    if (obj->getUserIndex() == detail::kBodyObject) {
      auto* body = static_cast<BodyProxy*>(obj->getUserPointer());
      const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
      if (child >= 0 && child < static_cast<int>(body->parts.size())) proxy = body->parts[static_cast<size_t>(child)];
    } else {
      proxy = static_cast<ColliderProxy*>(obj->getUserPointer());
    }
    if (!proxy) return m_closestHitFraction;
    const btVector3 normal =
        normalInWorldSpace ? r.m_hitNormalLocal : obj->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (all) {
      // A mesh may be crossed several times: keep each collider's nearest crossing.
      auto it = std::find_if(hits.begin(), hits.end(), [proxy](const Candidate& c) { return c.proxy == proxy; });
      if (it == hits.end()) {
        hits.push_back({proxy, r.m_hitFraction, normal});
      } else if (r.m_hitFraction < it->fraction) {
        *it = {proxy, r.m_hitFraction, normal};
      }
      m_collisionObject = obj;
      return m_closestHitFraction;
    }
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = obj;
    hits.assign(1, {proxy, r.m_hitFraction, normal});
    return r.m_hitFraction;
  }
};

struct ContactCollector : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self;
  LayerMask mask;
  QueryTriggers triggers;
  std::vector<ColliderProxy*> found;

  ContactCollector(const btCollisionObject* s, LayerMask m, QueryTriggers t) : self(s), mask(m), triggers(t) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return obj != self && QueryAccepts(obj, mask, triggers);
  }

  btScalar addSingleResult(btManifoldPoint& /*cp*/, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
    ColliderProxy* p = ProxyOf(other->getCollisionObject(), other->getCollisionShape());
    if (p && std::find(found.begin(), found.end(), p) == found.end()) found.push_back(p);
    return 0;
  }
};

/// Nearest entry of a ray (origin o, direction d per unit fraction) into a box centred on
/// the origin; false when it misses or starts inside.
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& half, btScalar& fraction, btVector3& normal) {
  btScalar enter = -BT_LARGE_FLOAT;
  btScalar exit = BT_LARGE_FLOAT;
  int axis = -1;
  btScalar sign = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12F) {
      if (o[i] < -half[i] || o[i] > half[i]) return false;
      continue;
    }
    const btScalar inv = 1.0F / d[i];
    btScalar t0 = (-half[i] - o[i]) * inv;
    btScalar t1 = (half[i] - o[i]) * inv;
    const btScalar s = d[i] > 0 ? -1.0F : 1.0F;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      axis = i;
      sign = s;
    }
    exit = std::min(exit, t1);
    if (enter > exit) return false;
  }
  if (axis < 0 || enter < 0 || enter > 1) return false;
  fraction = enter;
  normal = btVector3(0, 0, 0);
  normal[axis] = sign;
  return true;
}

/// Nearest entry of a ray into a sphere centred on the origin; false when it misses or
/// starts inside.
bool RaySphere(const btVector3& o, const btVector3& d, btScalar radius, btScalar& fraction, btVector3& normal) {
  const btScalar a = d.length2();
  const btScalar b = o.dot(d);
  const btScalar c = o.length2() - radius * radius;
  if (c <= 0 || b > 0) return false;
  const btScalar disc = b * b - a * c;
  if (disc < 0) return false;
  const btScalar t = (-b - std::sqrt(disc)) / a;
  if (t < 0 || t > 1) return false;
  fraction = t;
  normal = (o + d * t).normalized();
  return true;
}

/// Walks Bullet's broadphase along the ray and tests each candidate. Boxes and spheres,
/// the bulk of a scene, are intersected exactly here; every other shape goes through
/// Bullet's own ray test.
struct RayWalker : btBroadphaseRayCallback {
  btVector3 from;
  btVector3 to;
  btTransform fromTransform;
  btTransform toTransform;
  RayCollector& collector;

  RayWalker(const btVector3& f, const btVector3& t, RayCollector& c)
      : from(f),
        to(t),
        fromTransform(btQuaternion::getIdentity(), f),
        toTransform(btQuaternion::getIdentity(), t),
        collector(c) {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1.0F / dir[i];
    m_signs[0] = m_rayDirectionInverse[0] < 0.0F;
    m_signs[1] = m_rayDirectionInverse[1] < 0.0F;
    m_signs[2] = m_rayDirectionInverse[2] < 0.0F;
    m_lambda_max = dir.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!collector.needsCollision(obj->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = obj->getCollisionShape();
    const int type = shape->getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE) {
      btCollisionWorld::rayTestSingle(fromTransform, toTransform, obj, shape, obj->getWorldTransform(), collector);
      return true;
    }
    const btTransform& pose = obj->getWorldTransform();
    const btVector3 o = pose.invXform(from);
    const btVector3 d = pose.getBasis().transpose() * (to - from);
    btScalar fraction = 0;
    btVector3 normal;
    const bool hit =
        type == BOX_SHAPE_PROXYTYPE
            ? RayBox(o, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), fraction, normal)
            : RaySphere(o, d, static_cast<const btSphereShape*>(shape)->getRadius(), fraction, normal);
    if (!hit || fraction >= collector.m_closestHitFraction) return true;
    btCollisionWorld::LocalRayResult result(obj, nullptr, pose.getBasis() * normal, fraction);
    collector.addSingleResult(result, true);
    return true;
  }
};

void NotifyTrigger(Object& target, Collider& other, bool enter) {
  // A snapshot: handlers may add components to the object.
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

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};

  std::vector<std::unique_ptr<ColliderProxy>> colliders;  // registration order
  std::vector<std::unique_ptr<BodyProxy>> bodies;
  std::unordered_map<uint64_t, ColliderProxy*> byId;
  // Trigger pairs whose enter has been announced, by proxy ids (lower first).
  std::set<std::pair<uint64_t, uint64_t>> pairs;
  uint64_t nextId = 1;

  // Every transform change draws a number from one global counter: when it has not moved
  // since the last sync, no transform anywhere changed and a query can skip the walk over
  // all colliders.
  uint64_t syncedVersion = 0;
  bool structureDirty = true;
  int freshCount = 0;  // colliders with `fresh` set

  Impl() { dynamics.setGravity(btVector3(0, -9.81F, 0)); }

  ~Impl() {
    // Bullet objects must leave the world before they are deleted.
    for (auto& b : bodies) {
      if (b->inWorld) dynamics.removeRigidBody(b->body.get());
      b->rigidbody->m_proxy = nullptr;
      b->rigidbody->m_physics = nullptr;
    }
    for (auto& c : colliders) {
      if (c->standalone) dynamics.removeCollisionObject(c->standalone.get());
      c->collider->m_proxy = nullptr;
      c->collider->m_physics = nullptr;
    }
  }

  [[nodiscard]] BodyProxy* FindBody(const Collider& collider) const {
    if (collider.isTrigger) return nullptr;
    for (const Object* o = &collider.object(); o; o = o->parent()) {
      for (Rigidbody* rb : o->GetComponents<Rigidbody>()) {
        if (rb->m_proxy) return rb->m_proxy;
      }
    }
    return nullptr;
  }

  void BuildShape(ColliderProxy& p, bool convex) {
    p.scale = p.object->transform().lossyScale();
    p.key = p.collider->shapeKey();
    p.trigger = p.collider->isTrigger;
    detail::ColliderShape fresh;
    p.collider->BuildShape(p.scale, convex, fresh);
    if (!fresh.shape) fresh.shape = std::make_unique<btEmptyShape>();
    fresh.shape->setUserPointer(nullptr);
    p.shape = std::move(fresh);
    p.builtConvex = convex;
  }

  void MakeStandalone(ColliderProxy& p) {
    BuildShape(p, false);
    // The object's pointer identifies standalone colliders; a shape pointer is kept for
    // compound children only, so that a mesh's triangles resolve through the object.
    p.standalone = std::make_unique<btCollisionObject>();
    btCollisionObject& obj = *p.standalone;
    obj.setCollisionShape(p.shape.shape.get());
    obj.setUserPointer(&p);
    obj.setUserIndex(detail::kColliderObject);
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj.setCollisionFlags(flags);
    obj.setFriction(p.collider->material.dynamicFriction);
    obj.setRestitution(p.collider->material.bounciness);
    obj.setWorldTransform(PoseOf(p));
    p.version = p.object->transform().version();
    p.synced = true;
    dynamics.addCollisionObject(&obj, kStaticGroup, kStaticMask);
  }

  void Place(ColliderProxy& p) {
    if (BodyProxy* b = FindBody(*p.collider)) {
      p.body = b;
      b->parts.push_back(&p);
      b->rebuild = true;
      p.trigger = p.collider->isTrigger;
    } else {
      MakeStandalone(p);
    }
  }

  void Detach(ColliderProxy& p) {
    if (p.standalone) {
      dynamics.removeCollisionObject(p.standalone.get());
      p.standalone.reset();
    }
    if (p.body) {
      std::erase(p.body->parts, &p);
      p.body->rebuild = true;
      p.body = nullptr;
      p.childIndex = -1;
    }
  }

  void ApplySettings(BodyProxy& b, Vec3 gravity) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    if (!b.kinematic) {
      const float mass = std::max(rb.mass, 1e-4F);
      if (mass != b.mass) {
        b.mass = mass;
        body.setMassProps(mass, b.inertia * mass);
        body.updateInertiaTensor();
      }
    }
    body.setGravity(rb.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
    // Game drag removes roughly `drag` of the velocity per second; Bullet's damping is the
    // fraction lost per second, so the two meet through the exponential.
    const auto damping = [](float drag) { return std::clamp(1.0F - std::exp(-std::max(drag, 0.0F)), 0.0F, 1.0F); };
    body.setDamping(damping(rb.drag), damping(rb.angularDrag));
    const int c = rb.constraints;
    body.setLinearFactor(
        btVector3((c & kFreezePositionX) ? 0 : 1, (c & kFreezePositionY) ? 0 : 1, (c & kFreezePositionZ) ? 0 : 1));
    if (rb.freezeRotation) {
      body.setAngularFactor(btVector3(0, 0, 0));
    } else {
      body.setAngularFactor(
          btVector3((c & kFreezeRotationX) ? 0 : 1, (c & kFreezeRotationY) ? 0 : 1, (c & kFreezeRotationZ) ? 0 : 1));
    }
    // Bullet applies the factors to forces only; velocities on frozen axes are cleared here.
    body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
  }

  void Rebuild(BodyProxy& b, Vec3 gravity) {
    if (b.inWorld) {
      dynamics.removeRigidBody(b.body.get());
      b.inWorld = false;
    }
    const btTransform pose = PoseOf(b.object->transform());
    const btTransform inverse = pose.inverse();
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
    for (size_t i = 0; i < b.parts.size(); ++i) {
      ColliderProxy& p = *b.parts[i];
      BuildShape(p, true);
      p.shape.shape->setUserPointer(&p);
      p.childIndex = static_cast<int>(i);
      p.local = inverse * PoseOf(p);
      p.version = p.object->transform().version();
      p.synced = true;
      compound->addChildShape(p.local, p.shape.shape.get());
    }
    btCollisionShape* shape = compound.get();
    if (b.parts.empty()) {
      if (!b.filler) b.filler = std::make_unique<btSphereShape>(0.05F);
      shape = b.filler.get();
    } else if (b.rigidbody->continuousCollision && b.parts.size() == 1 &&
               NearlySame(b.parts.front()->local, btTransform::getIdentity())) {
      // Bullet sweeps convex shapes only: a swept body of one centred collider is that
      // collider's shape itself (the compound is kept for the parts' bookkeeping).
      shape = b.parts.front()->shape.shape.get();
    }
    b.kinematic = b.rigidbody->isKinematic;
    b.mass = std::max(b.rigidbody->mass, 1e-4F);
    b.inertia = btVector3(1, 1, 1) * 0.001F;
    if (!b.kinematic) shape->calculateLocalInertia(1.0F, b.inertia);
    const float mass = b.kinematic ? 0.0F : b.mass;
    const btVector3 inertia = b.kinematic ? btVector3(0, 0, 0) : b.inertia * b.mass;
    if (!b.body) {
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
      b.body = std::make_unique<btRigidBody>(info);
      b.body->setLinearVelocity(ToBt(b.rigidbody->m_velocity));
      b.body->setAngularVelocity(ToBt(b.rigidbody->m_angularVelocity));
    } else {
      b.body->setCollisionShape(shape);
      b.body->setMassProps(mass, inertia);
    }
    b.compound = std::move(compound);  // the old compound goes only after the body let go of it
    btRigidBody& body = *b.body;
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.parts.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setActivationState(DISABLE_DEACTIVATION);
    body.setUserPointer(&b);
    body.setUserIndex(detail::kBodyObject);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.updateInertiaTensor();
    if (!b.parts.empty()) {
      body.setFriction(b.parts.front()->collider->material.dynamicFriction);
      body.setRestitution(b.parts.front()->collider->material.bounciness);
    }
    ApplySettings(b, gravity);
    if (b.rigidbody->continuousCollision && !b.kinematic) {
      // Swept from the shape's bounding sphere: a move longer than half the body's size in
      // one step is checked along its path.
      btVector3 centre;
      btScalar radius = 0;
      shape->getBoundingSphere(centre, radius);
      body.setCcdMotionThreshold(radius * 0.5F);
      body.setCcdSweptSphereRadius(radius * 0.9F);
    } else {
      body.setCcdMotionThreshold(0);
    }
    if (b.kinematic) {
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      dynamics.addRigidBody(&body, kKinematicGroup, kKinematicMask);
    } else {
      dynamics.addRigidBody(&body, kDynamicGroup, kDynamicMask);
    }
    b.inWorld = true;
    b.writtenVersion = b.object->transform().version();
    b.rebuild = false;
  }

  /// Pushes what changed to Bullet. Shape fields are compared only when `checkShapes` is
  /// set (at physics steps): queries look at transforms alone, which keeps them cheap.
  void Sync(Vec3 gravity, bool checkShapes = true) {
    // Bodies first: their poses are what their parts are placed against.
    for (auto& bp : bodies) {
      BodyProxy& b = *bp;
      if (b.kinematic != b.rigidbody->isKinematic) b.rebuild = true;
      if (b.rebuild) continue;
      const Transform& t = b.object->transform();
      if (t.version() != b.writtenVersion) {
        const btTransform pose = PoseOf(t);
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        b.writtenVersion = t.version();
        dynamics.updateSingleAabb(b.body.get());
      }
    }
    for (auto& cp : colliders) {
      ColliderProxy& p = *cp;
      const bool check = checkShapes || p.fresh;
      if (checkShapes) p.fresh = false;
      if (check && p.collider->isTrigger != p.trigger) {
        Detach(p);
        Place(p);
        continue;
      }
      const Transform& t = p.object->transform();
      if (p.synced && t.version() == p.version && !check) continue;
      const ColliderShapeKey key = check ? p.collider->shapeKey() : p.key;
      if (p.synced && t.version() == p.version && key == p.key) continue;
      const Vec3 scale = t.lossyScale();
      p.version = t.version();
      p.synced = true;
      if (p.body) {
        BodyProxy& b = *p.body;
        if (b.rebuild) continue;
        if (key != p.key || scale != p.scale) {
          b.rebuild = true;
          continue;
        }
        const btTransform local = PoseOf(b.object->transform()).inverse() * PoseOf(p);
        if (!NearlySame(local, p.local)) {
          if (b.body->getCollisionShape() != b.compound.get()) {
            b.rebuild = true;  // a swept body's own shape: built again around the moved part
            continue;
          }
          p.local = local;
          b.compound->updateChildTransform(p.childIndex, local, true);
          dynamics.updateSingleAabb(b.body.get());
        }
        continue;
      }
      if (key != p.key || scale != p.scale) {
        // A new shape needs a fresh entry in the world: Bullet caches per-pair algorithms.
        Detach(p);
        MakeStandalone(p);
        continue;
      }
      p.standalone->setWorldTransform(PoseOf(p));
      dynamics.updateSingleAabb(p.standalone.get());
    }
    for (auto& bp : bodies) {
      if (bp->rebuild) Rebuild(*bp, gravity);
    }
    if (checkShapes) freshCount = 0;
    structureDirty = freshCount > 0;
    syncedVersion = Transform::latestVersion();
  }

  void SyncIfChanged(Vec3 gravity) {
    if (!structureDirty && Transform::latestVersion() == syncedVersion) return;
    Sync(gravity, false);
  }

  [[nodiscard]] std::vector<ColliderProxy*> Overlapping(const btCollisionObject& query, LayerMask mask,
                                                        QueryTriggers triggers) {
    ContactCollector collector(&query, mask, triggers);
    dynamics.contactTest(const_cast<btCollisionObject*>(&query), collector);
    return std::move(collector.found);
  }

  void DetectTriggers() {
    std::set<std::pair<uint64_t, uint64_t>> current;
    for (auto& cp : colliders) {
      ColliderProxy& p = *cp;
      if (!p.trigger || !p.standalone) continue;
      for (ColliderProxy* other : Overlapping(*p.standalone, kAllLayers, QueryTriggers::Collide)) {
        if (other->object == p.object) continue;  // a trigger always overlaps its own object's colliders
        current.insert(std::minmax(p.id, other->id));
      }
    }
    std::vector<std::pair<uint64_t, uint64_t>> exits;
    std::set_difference(pairs.begin(), pairs.end(), current.begin(), current.end(), std::back_inserter(exits));
    std::vector<std::pair<uint64_t, uint64_t>> enters;
    std::set_difference(current.begin(), current.end(), pairs.begin(), pairs.end(), std::back_inserter(enters));
    // Handlers may disable colliders (which announces their exits at once), so every pair
    // is checked again just before its event.
    for (const auto& pair : exits) {
      if (pairs.erase(pair) == 0) continue;
      ColliderProxy* a = Find(pair.first);
      ColliderProxy* b = Find(pair.second);
      if (!a || !b) continue;
      NotifyTrigger(*a->object, *b->collider, false);
      NotifyTrigger(*b->object, *a->collider, false);
    }
    for (const auto& pair : enters) {
      ColliderProxy* a = Find(pair.first);
      ColliderProxy* b = Find(pair.second);
      if (!a || !b || !pairs.insert(pair).second) continue;
      Collider* ca = a->collider;
      Collider* cb = b->collider;
      Object* ob = b->object;
      NotifyTrigger(*a->object, *cb, true);
      if (Find(pair.first) == a && Find(pair.second) == b) NotifyTrigger(*ob, *ca, true);
    }
  }

  /// Contacts that persist keep the friction they were made with; a material changed since
  /// (a ball given more friction once it is in place) applies from the next step on.
  void RefreshContactMaterials() {
    const int count = dispatcher.getNumManifolds();
    for (int m = 0; m < count; ++m) {
      btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
      for (int i = 0; i < manifold->getNumContacts(); ++i) {
        btManifoldPoint& cp = manifold->getContactPoint(i);
        const ColliderProxy* a = PartAt(manifold->getBody0(), cp.m_index0);
        const ColliderProxy* b = PartAt(manifold->getBody1(), cp.m_index1);
        if (!a || !b) continue;
        cp.m_combinedFriction = 0.5F * (a->collider->material.dynamicFriction + b->collider->material.dynamicFriction);
        cp.m_combinedRestitution = 0.5F * (a->collider->material.bounciness + b->collider->material.bounciness);
      }
    }
  }

  [[nodiscard]] ColliderProxy* Find(uint64_t id) const {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
  }

  /// Announces the exit of every pair the departing collider was in.
  void ReleasePairs(ColliderProxy& p) {
    std::vector<ColliderProxy*> partners;
    for (auto it = pairs.begin(); it != pairs.end();) {
      if (it->first == p.id || it->second == p.id) {
        if (ColliderProxy* other = Find(it->first == p.id ? it->second : it->first)) partners.push_back(other);
        it = pairs.erase(it);
      } else {
        ++it;
      }
    }
    Object& own = *p.object;
    const bool ownStillActive = own.activeInHierarchy() && !own.isDestroyed();
    for (ColliderProxy* other : partners) {
      Collider* otherCollider = other->collider;
      NotifyTrigger(*other->object, *p.collider, false);
      if (ownStillActive) NotifyTrigger(own, *otherCollider, false);
    }
  }
};

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<Impl>()) {
  // Bullet calls this for contacts of objects flagged CF_CUSTOM_MATERIAL_CALLBACK, which
  // every object made here is.
  gContactAddedCallback = CombineMaterials;
}

PhysicsWorld::~PhysicsWorld() = default;

size_t PhysicsWorld::colliderCount() const {
  return m_impl->colliders.size();
}
size_t PhysicsWorld::bodyCount() const {
  return m_impl->bodies.size();
}

void PhysicsWorld::Register(Collider& collider) {
  if (collider.m_proxy) return;
  Impl& impl = *m_impl;
  auto proxy = std::make_unique<ColliderProxy>();
  proxy->id = impl.nextId++;
  proxy->collider = &collider;
  proxy->object = &collider.object();
  ColliderProxy& p = *proxy;
  impl.byId[p.id] = &p;
  impl.colliders.push_back(std::move(proxy));
  ++impl.freshCount;
  collider.m_proxy = &p;
  collider.m_physics = this;
  impl.Place(p);
  impl.structureDirty = true;
}

void PhysicsWorld::Unregister(Collider& collider) {
  ColliderProxy* p = collider.m_proxy;
  if (!p) return;
  Impl& impl = *m_impl;
  // Leave the world first, so that handlers of the exits no longer find this collider.
  impl.Detach(*p);
  impl.byId.erase(p->id);
  if (p->fresh) --impl.freshCount;
  collider.m_proxy = nullptr;
  collider.m_physics = nullptr;
  auto it = std::find_if(impl.colliders.begin(), impl.colliders.end(), [p](const auto& c) { return c.get() == p; });
  std::unique_ptr<ColliderProxy> owned = std::move(*it);
  impl.colliders.erase(it);
  impl.structureDirty = true;
  impl.ReleasePairs(*owned);
}

void PhysicsWorld::Register(Rigidbody& rb) {
  if (rb.m_proxy) return;
  Impl& impl = *m_impl;
  auto proxy = std::make_unique<BodyProxy>();
  proxy->rigidbody = &rb;
  proxy->object = &rb.object();
  BodyProxy& b = *proxy;
  impl.bodies.push_back(std::move(proxy));
  rb.m_proxy = &b;
  rb.m_physics = this;
  // Solid colliders already registered below this body (or on it) join it.
  for (auto& cp : impl.colliders) {
    ColliderProxy& p = *cp;
    if (p.trigger || p.body == &b) continue;
    if (impl.FindBody(*p.collider) != &b) continue;
    impl.Detach(p);
    p.body = &b;
    b.parts.push_back(&p);
  }
  b.rebuild = true;
  impl.structureDirty = true;
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
  BodyProxy* b = rb.m_proxy;
  if (!b) return;
  Impl& impl = *m_impl;
  if (b->body) {
    rb.m_velocity = FromBt(b->body->getLinearVelocity());
    rb.m_angularVelocity = FromBt(b->body->getAngularVelocity());
  }
  if (b->inWorld) impl.dynamics.removeRigidBody(b->body.get());
  b->inWorld = false;
  rb.m_proxy = nullptr;
  rb.m_physics = nullptr;
  // Its colliders stay, standing alone (or joining a body further up).
  const std::vector<ColliderProxy*> parts = b->parts;
  b->parts.clear();
  auto it = std::find_if(impl.bodies.begin(), impl.bodies.end(), [b](const auto& p) { return p.get() == b; });
  std::unique_ptr<BodyProxy> owned = std::move(*it);
  impl.bodies.erase(it);
  for (ColliderProxy* p : parts) {
    p->body = nullptr;
    p->childIndex = -1;
    impl.Place(*p);
  }
  impl.structureDirty = true;
}

void PhysicsWorld::SyncTransforms() {
  m_impl->Sync(m_gravity);
}

Bounds PhysicsWorld::BoundsOf(const Collider& collider) {
  Impl& impl = *m_impl;
  impl.SyncIfChanged(m_gravity);
  const ColliderProxy* p = collider.m_proxy;
  btVector3 lo;
  btVector3 hi;
  if (p->standalone) {
    p->shape.shape->getAabb(p->standalone->getWorldTransform(), lo, hi);
  } else {
    p->shape.shape->getAabb(p->body->body->getWorldTransform() * p->local, lo, hi);
  }
  Bounds out;
  out.center = FromBt((lo + hi) * 0.5F);
  out.extents = FromBt((hi - lo) * 0.5F);
  return out;
}

namespace {
std::optional<RaycastHit> MakeHit(const Ray& ray, float length, const RayCollector::Candidate& c) {
  RaycastHit hit;
  hit.collider = c.proxy->collider;
  hit.object = c.proxy->object;
  hit.distance = c.fraction * length;
  hit.point = ray.origin + ray.direction * hit.distance;
  const btVector3 n = c.normal.length2() > 0 ? c.normal.normalized() : btVector3(0, 0, 0);
  hit.normal = FromBt(n);
  return hit;
}
}  // namespace

/// Length of the segment Bullet is asked to test: the requested distance, cut where the
/// ray leaves the box around everything registered (an infinite ray cannot be tested).
static float RayLength(btBroadphaseInterface& broadphase, const Ray& ray, float maxDistance) {
  btVector3 lo;
  btVector3 hi;
  broadphase.getBroadphaseAabb(lo, hi);
  const Vec3 o = ray.origin;
  const Vec3 far(std::max(std::abs(o.x - lo.x()), std::abs(o.x - hi.x())),
                 std::max(std::abs(o.y - lo.y()), std::abs(o.y - hi.y())),
                 std::max(std::abs(o.z - lo.z()), std::abs(o.z - hi.z())));
  return std::min(maxDistance, glm::length(far) + 1.0F);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask mask,
                                                QueryTriggers triggers) {
  Impl& impl = *m_impl;
  if (impl.colliders.empty() || !(maxDistance > 0)) return std::nullopt;
  impl.SyncIfChanged(m_gravity);
  const Vec3 dir = glm::normalize(ray.direction);
  const Ray r{ray.origin, dir};
  const float length = RayLength(impl.broadphase, r, maxDistance);
  RayCollector collector(mask, triggers, false);
  RayWalker walker(ToBt(r.origin), ToBt(r.GetPoint(length)), collector);
  impl.broadphase.rayTest(walker.from, walker.to, walker);
  if (collector.hits.empty()) return std::nullopt;
  return MakeHit(r, length, collector.hits.front());
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask,
                                                 QueryTriggers triggers) {
  Impl& impl = *m_impl;
  std::vector<RaycastHit> out;
  if (impl.colliders.empty() || !(maxDistance > 0)) return out;
  impl.SyncIfChanged(m_gravity);
  const Vec3 dir = glm::normalize(ray.direction);
  const Ray r{ray.origin, dir};
  const float length = RayLength(impl.broadphase, r, maxDistance);
  RayCollector collector(mask, triggers, true);
  RayWalker walker(ToBt(r.origin), ToBt(r.GetPoint(length)), collector);
  impl.broadphase.rayTest(walker.from, walker.to, walker);
  std::stable_sort(collector.hits.begin(), collector.hits.end(),
                   [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  out.reserve(collector.hits.size());
  for (const auto& c : collector.hits) out.push_back(*MakeHit(r, length, c));
  return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask mask, QueryTriggers triggers) {
  Impl& impl = *m_impl;
  std::vector<Collider*> out;
  if (impl.colliders.empty()) return out;
  impl.SyncIfChanged(m_gravity);
  btSphereShape sphere(std::max(radius, 1e-4F));
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  std::vector<ColliderProxy*> found = impl.Overlapping(query, mask, triggers);
  // Report in registration order, whatever order Bullet found them in.
  for (const auto& cp : impl.colliders) {
    if (std::find(found.begin(), found.end(), cp.get()) != found.end()) out.push_back(cp->collider);
  }
  return out;
}

void PhysicsWorld::PhysicsStep(World& /*world*/, float deltaTime) {
  Impl& impl = *m_impl;
  if (impl.colliders.empty() && impl.bodies.empty()) return;
  impl.dynamics.setGravity(ToBt(m_gravity));

  // Requested moves take effect through the transforms, which the sync then pushes. A
  // kinematic body moved so travels there during the steps, at the speed of the move, so
  // that what it touches is pushed or carried; moving its transform directly teleports it.
  for (auto& bp : impl.bodies) {
    Rigidbody& rb = *bp->rigidbody;
    if (bp->kinematic && bp->body && !bp->rebuild && !bp->sweeping && (rb.m_movePosition || rb.m_moveRotation)) {
      bp->sweeping = true;
      bp->sweepFrom = bp->body->getWorldTransform();
    }
    if (rb.m_movePosition) bp->object->transform().SetPosition(*rb.m_movePosition);
    if (rb.m_moveRotation) bp->object->transform().SetRotation(*rb.m_moveRotation);
    rb.m_movePosition.reset();
    rb.m_moveRotation.reset();
  }
  impl.Sync(m_gravity);

  m_accumulator += std::max(deltaTime, 0.0F);
  int steps = static_cast<int>((m_accumulator + 1e-7) / kFixedStep);
  m_accumulator -= steps * static_cast<double>(kFixedStep);
  if (steps > kMaxSubSteps) {
    steps = kMaxSubSteps;
    m_accumulator = 0.0;
  }
  if (steps > 0) {
    for (auto& bp : impl.bodies) impl.ApplySettings(*bp, m_gravity);
    // The poses the sweeping kinematic bodies travel to.
    std::vector<std::pair<detail::BodyProxy*, btTransform>> sweeps;
    for (auto& bp : impl.bodies) {
      if (bp->sweeping && bp->kinematic && bp->inWorld) sweeps.emplace_back(bp.get(), bp->body->getWorldTransform());
      bp->sweeping = false;
    }
    for (int i = 0; i < steps; ++i) {
      for (const auto& sweep : sweeps) {
        // Bullet gives a kinematic body the velocity from its last pose to its current one.
        detail::BodyProxy* b = sweep.first;
        const btTransform& to = sweep.second;
        const auto at = [b, &to](float t) {
          btTransform pose;
          pose.setOrigin(b->sweepFrom.getOrigin().lerp(to.getOrigin(), t));
          pose.setRotation(b->sweepFrom.getRotation().slerp(to.getRotation(), t));
          return pose;
        };
        b->body->setInterpolationWorldTransform(at(static_cast<float>(i) / static_cast<float>(steps)));
        b->body->setWorldTransform(at(static_cast<float>(i + 1) / static_cast<float>(steps)));
      }
      for (auto& bp : impl.bodies) {
        Rigidbody& rb = *bp->rigidbody;
        if (bp->kinematic) continue;
        bp->body->applyCentralForce(ToBt(rb.m_force));
        bp->body->applyTorque(ToBt(rb.m_torque));
      }
      impl.RefreshContactMaterials();
      // maxSubSteps 0 makes Bullet take exactly one step of the given length.
      impl.dynamics.stepSimulation(kFixedStep, 0);
    }
    for (const auto& sweep : sweeps) {
      sweep.first->body->setLinearVelocity(btVector3(0, 0, 0));
      sweep.first->body->setAngularVelocity(btVector3(0, 0, 0));
    }
    for (auto& bp : impl.bodies) {
      Rigidbody& rb = *bp->rigidbody;
      rb.m_force = Vec3(0.0F);
      rb.m_torque = Vec3(0.0F);
      if (bp->kinematic) continue;
      const btTransform& pose = bp->body->getWorldTransform();
      Transform& t = bp->object->transform();
      t.SetPosition(FromBt(pose.getOrigin()));
      t.SetRotation(FromBt(pose.getRotation()));
      bp->writtenVersion = t.version();
    }
    // Colliders that ride on moved bodies (triggers, children) follow before the overlap test.
    impl.Sync(m_gravity);
  }
  impl.DetectTriggers();
}

}  // namespace engine
