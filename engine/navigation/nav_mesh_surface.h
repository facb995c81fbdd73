#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/navigation/nav_mesh.h"

namespace engine {

/// The walkable floor of a scene: bakes a navigation mesh from the meshes of its object's
/// subtree (the render meshes, or the mesh and box colliders with `useColliders`) when the
/// scene loads, hidden or not, and offers it to the world's agents. The most recently baked
/// surface of a world is the one its agents walk on.
class NavMeshSurface : public Component {
  DEFUSE_COMPONENT(NavMeshSurface)
 public:
  bool useColliders = false;
  float agentRadius = 0.2F;
  float agentHeight = 1.0F;
  float agentMaxClimb = 0.1F;
  float agentMaxSlope = 45.0F;
  float cellSize = 0.1F;
  float cellHeight = 0.05F;
  template <typename T>
  static void DescribeFields(T& t) {
    t("useColliders", &NavMeshSurface::useColliders)("agentRadius", &NavMeshSurface::agentRadius)(
        "agentHeight", &NavMeshSurface::agentHeight)("agentMaxClimb", &NavMeshSurface::agentMaxClimb)(
        "agentMaxSlope", &NavMeshSurface::agentMaxSlope)("cellSize", &NavMeshSurface::cellSize)(
        "cellHeight", &NavMeshSurface::cellHeight);
  }

  NavMeshSurface();
  ~NavMeshSurface() override;

  /// Bakes now from the subtree as it stands (a failure is logged and leaves no mesh).
  /// Empty on success, else why it failed.
  std::string Bake();
  [[nodiscard]] const NavMesh& navMesh() const { return *m_mesh; }

  /// The surface the agents of `world` walk on: the last one baked, or none.
  [[nodiscard]] static NavMeshSurface* Active(const World& world);

  void Inject(Container& container) override;
  void Awake() override;

 private:
  std::unique_ptr<NavMesh> m_mesh;
  const World* m_bakedIn = nullptr;
  bool m_tried = false;
};

}  // namespace engine
