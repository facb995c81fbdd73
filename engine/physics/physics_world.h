#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace engine {

class Collider;
class Rigidbody;
struct Bounds;

/// Whether ray casts and overlap queries report trigger colliders.
enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
  Object* object = nullptr;
  Collider* collider = nullptr;
  Vec3 point{0.0F};
  Vec3 normal{0.0F};
  float distance = 0.0F;
};

/// The physics of one world, over a Bullet discrete dynamics world. Added by the
/// application like any world system:
///
///   world.AddSystem(std::make_unique<PhysicsWorld>());
///
/// Colliders and bodies register themselves while enabled. Transforms are mirrored lazily:
/// whatever moved since the last look is pushed to Bullet before every query and at every
/// physics step, so a ray cast right after moving an object sees it at its new place.
///
/// The step runs in the frame after LateUpdate with the frame's scaled delta time, cut into
/// fixed substeps of kFixedStep. Time left over carries to the next frame; at most
/// kMaxSubSteps run per frame and anything beyond is dropped, so a long hitch slows the
/// simulation down instead of making it spiral. After the simulation, dynamic bodies write
/// their poses to their transforms and trigger overlaps are compared with the last step to
/// raise OnTriggerEnter and OnTriggerExit.
class PhysicsWorld : public WorldSystem {
 public:
  static constexpr float kFixedStep = 1.0F / 60.0F;
  static constexpr int kMaxSubSteps = 4;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The world's physics, or nullptr when none was added.
  static PhysicsWorld* Of(const World& world) { return world.GetSystem<PhysicsWorld>(); }

  [[nodiscard]] Vec3 gravity() const { return m_gravity; }
  void SetGravity(Vec3 gravity) { m_gravity = gravity; }

  /// The nearest collider along the ray within maxDistance whose object's layer is in
  /// `mask`. A ray that starts inside a box or sphere does not hit it.
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                    LayerMask mask = kDefaultRaycastLayers,
                                    QueryTriggers triggers = QueryTriggers::Collide);
  /// Every collider along the ray, once each at its nearest hit, nearest first.
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                     LayerMask mask = kDefaultRaycastLayers,
                                     QueryTriggers triggers = QueryTriggers::Collide);
  /// Colliders touching or inside the sphere, in registration order.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerMask mask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide);

  /// Pushes every changed transform and collider shape to Bullet now. Queries push moved
  /// transforms themselves and steps push everything, so edits of collider fields (size,
  /// radius, isTrigger …) show in queries after the next step or after this call.
  void SyncTransforms();

  [[nodiscard]] size_t colliderCount() const;
  [[nodiscard]] size_t bodyCount() const;

  void PhysicsStep(World& world, float deltaTime) override;

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Impl;

  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  Bounds BoundsOf(const Collider& collider);

  Vec3 m_gravity{0.0F, -9.81F, 0.0F};
  double m_accumulator = 0.0;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
