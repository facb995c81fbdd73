#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

/// How a navigation mesh is baked: the voxel grid (cell size across, cell height up) and
/// the agent it is baked for. Every value is in world units (the slope in degrees).
struct NavMeshBuildSettings {
  float cellSize = 0.1F;
  float cellHeight = 0.05F;
  float agentRadius = 0.2F;
  float agentHeight = 1.0F;
  /// The highest step an agent walks up.
  float agentMaxClimb = 0.1F;
  float agentMaxSlope = 45.0F;

  /// Empty when every value is usable; else what is wrong (a bake refuses such settings).
  [[nodiscard]] std::string Check() const;
};

/// A path planned over the mesh: the corners to walk through, the first at the start
/// spot and the last at the end of the walk. `partial` when the destination cannot be
/// reached (another island of the mesh): the path then ends at the reachable spot nearest
/// to it.
struct NavMeshPath {
  std::vector<Vec3> corners;
  bool partial = false;
  [[nodiscard]] bool empty() const { return corners.empty(); }
  [[nodiscard]] float Length() const;
};

/// A navigation mesh baked with Recast from a static triangle soup (world-space vertices,
/// three indices per triangle) and queried with Detour. Heights on the mesh match a flat
/// floor lying at the soup's lowest height; other floors read up to one cell height above
/// their surface.
class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  /// Bakes the mesh, replacing any earlier one. Empty on success, else why it failed (the
  /// mesh is then empty: every query finds nothing).
  std::string Bake(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                   const NavMeshBuildSettings& settings = {});
  void Clear();

  [[nodiscard]] bool baked() const;
  [[nodiscard]] int polygonCount() const;
  [[nodiscard]] const NavMeshBuildSettings& settings() const { return m_settings; }

  /// The navigable spot nearest to `point` within `maxDistance` (across and up or down),
  /// if any.
  [[nodiscard]] std::optional<Vec3> SamplePosition(Vec3 point, float maxDistance) const;
  /// A path from `from` to `to`, both first moved onto the mesh within `maxDistance`.
  /// Empty when either end has no navigable spot that near.
  [[nodiscard]] NavMeshPath FindPath(Vec3 from, Vec3 to, float maxDistance = 1.0F) const;

 private:
  struct Detour;
  std::unique_ptr<Detour> m_detour;
  NavMeshBuildSettings m_settings;
};

}  // namespace engine
