#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class NavMesh;

/// Walks its object over the world's navigation mesh (the active NavMeshSurface): given a
/// destination it plans a path, follows its corners at `speed`, turning itself towards
/// where it moves at `angularSpeed` when `updateRotation` is set, and stops within
/// `stoppingDistance` of the end. The object stands `baseOffset` above the mesh.
class NavMeshAgent : public Component {
  DEFUSE_COMPONENT(NavMeshAgent)
 public:
  /// Units per second along the path.
  float speed = 1.0F;
  /// Degrees per second of self-turning.
  float angularSpeed = 720.0F;
  float stoppingDistance = 0.0F;
  float baseOffset = 0.0F;
  bool updateRotation = true;
  /// How far off the mesh a destination or a warp target may lie and still be taken (it
  /// is moved to the nearest navigable spot).
  float searchDistance = 5.0F;
  template <typename T>
  static void DescribeFields(T& t) {
    t("speed", &NavMeshAgent::speed)("angularSpeed", &NavMeshAgent::angularSpeed)(
        "stoppingDistance", &NavMeshAgent::stoppingDistance)("baseOffset", &NavMeshAgent::baseOffset)(
        "updateRotation", &NavMeshAgent::updateRotation)("searchDistance", &NavMeshAgent::searchDistance);
  }

  /// Plans a path from where the agent stands; false (and no path) when there is no mesh,
  /// or the agent or the destination lies farther than `searchDistance` from it. A
  /// destination on another island gives a partial path to the nearest reachable spot.
  bool SetDestination(Vec3 destination);
  /// Moves straight to the navigable spot nearest to `position` (no path), dropping any
  /// path; false and unmoved when there is none within `searchDistance`.
  bool Warp(Vec3 position);
  void ResetPath();
  void SetStopped(bool stopped) { m_stopped = stopped; }

  [[nodiscard]] bool isStopped() const { return m_stopped; }
  [[nodiscard]] bool hasPath() const { return !m_corners.empty(); }
  [[nodiscard]] bool pathPartial() const { return m_partial; }
  /// Where the path ends (the destination moved onto the mesh, or the reachable spot
  /// nearest to it).
  [[nodiscard]] Vec3 pathEnd() const { return m_corners.empty() ? Vec3(0.0F) : m_corners.back(); }
  [[nodiscard]] const std::vector<Vec3>& corners() const { return m_corners; }
  /// The length of the path still to walk (0 without a path).
  [[nodiscard]] float remainingDistance() const;
  /// A path was planned and the agent stands within `stoppingDistance` of its end.
  [[nodiscard]] bool reached() const;

  void Update() override;

 private:
  [[nodiscard]] const NavMesh* Mesh() const;
  [[nodiscard]] Vec3 Feet() const;
  void TurnTowards(Vec3 direction, float dt);

  std::vector<Vec3> m_corners;
  size_t m_next = 0;
  bool m_partial = false;
  bool m_stopped = false;
};

}  // namespace engine
