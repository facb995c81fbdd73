/*
 * Bakes a triangle soup into a walkable polygon mesh with Recast, then answers nearest-point and
 * path queries on it with Detour. Bake checks its input, voxelises the triangles, filters and
 * shrinks the walkable cells, turns regions into polygons and packs them into a single tile. The
 * result is stored in m_detour only after the last step succeeds, so a null pointer means there is
 * no mesh and queries find nothing. Queries snap their points to polygons first and then work with
 * polygon references. They share one Detour query object with a reused node pool, so path searches
 * on one mesh must not overlap across threads.
 */
#include "engine/navigation/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <fmt/core.h>

#include <array>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Bounds of a bake: past these the grid would not fit the voxel budget of a room.
constexpr long long kMaxGridCells = 4096LL * 4096LL;
// A longer route is cut here. Its last polygon is then not the destination, so FindPath reports it
// as partial.
constexpr int kMaxPathPolygons = 512;
constexpr int kMaxCorners = 512;
// Size of the search node pool. A search that uses it up yields the best route found so far, not
// the whole one.
constexpr int kQueryNodes = 2048;

bool Finite(float v) { return std::isfinite(v); }

// Recast and Detour objects must go back through their own free functions. Passing the function as
// a template argument keeps the deleter stateless.
template <typename T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
template <typename T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Freer<T, Free>>;

}  // namespace

// Reports the first bad value only. Bake divides by both cell sizes, so zero has to be refused
// here.
std::string NavMeshBuildSettings::Check() const {
  const auto positive = [](float v) { return Finite(v) && v > 0.0F; };
  if (!positive(cellSize) || cellSize > 10.0F) return fmt::format("cell size {} is outside (0, 10]", cellSize);
  if (!positive(cellHeight) || cellHeight > 10.0F) return fmt::format("cell height {} is outside (0, 10]", cellHeight);
  // The finite test is needed on its own: NaN compares false with both limits and would slip
  // through the range checks.
  if (!Finite(agentRadius) || agentRadius < 0.0F || agentRadius > 100.0F) {
    return fmt::format("agent radius {} is outside [0, 100]", agentRadius);
  }
  if (!positive(agentHeight) || agentHeight > 100.0F) return fmt::format("agent height {} is outside (0, 100]", agentHeight);
  if (!Finite(agentMaxClimb) || agentMaxClimb < 0.0F || agentMaxClimb > 100.0F) {
    return fmt::format("agent climb {} is outside [0, 100]", agentMaxClimb);
  }
  if (!Finite(agentMaxSlope) || agentMaxSlope < 0.0F || agentMaxSlope > 90.0F) {
    return fmt::format("agent slope {} is outside [0, 90] degrees", agentMaxSlope);
  }
  return {};
}

// Sums the straight pieces between neighbouring corners, so a path with no corner or one corner
// has length 0. Corners (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7.
float NavMeshPath::Length() const {
  float length = 0.0F;
  for (size_t i = 1; i < corners.size(); ++i) length += glm::length(corners[i] - corners[i - 1]);
  return length;
}

// The query holds a pointer to the mesh, so it is declared after it and destroyed before it.
struct NavMesh::Detour {
  Owned<dtNavMesh, dtFreeNavMesh> mesh;
  Owned<dtNavMeshQuery, dtFreeNavMeshQuery> query;
  dtQueryFilter filter;
};

NavMesh::NavMesh() = default;
// Defined here because destroying the unique_ptr needs the complete Detour type, which the header
// only declares.
NavMesh::~NavMesh() = default;

void NavMesh::Clear() { m_detour.reset(); }

bool NavMesh::baked() const { return m_detour != nullptr; }

int NavMesh::polygonCount() const {
  if (!m_detour) return 0;
  const dtNavMesh& mesh = *m_detour->mesh;
  int count = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    // Unused tile slots have no header and must be skipped.
    if (tile != nullptr && tile->header != nullptr) count += tile->header->polyCount;
  }
  return count;
}

std::string NavMesh::Bake(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                          const NavMeshBuildSettings& settings) {
  // Comes before every check, so a refused bake also drops the earlier mesh. The settings are
  // stored even when they are then refused.
  Clear();
  m_settings = settings;
  if (std::string why = settings.Check(); !why.empty()) return why;
  if (indices.empty() || indices.size() % 3 != 0) {
    return fmt::format("{} triangle indices: not a non-empty multiple of three", indices.size());
  }
  // Recast counts in int and addresses three floats per vertex, so three times the vertex count
  // must still fit an int.
  if (vertices.size() > static_cast<size_t>(std::numeric_limits<int>::max() / 3)) return "too many vertices";
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vec3& v = vertices[i];
    if (!Finite(v.x) || !Finite(v.y) || !Finite(v.z)) return fmt::format("vertex {} is not a finite point", i);
  }
  for (size_t i = 0; i < indices.size(); ++i) {
    if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertices.size()) {
      return fmt::format("index {} names vertex {} of {}", i, indices[i], vertices.size());
    }
  }
  const int vertexCount = static_cast<int>(vertices.size());
  const int triangleCount = static_cast<int>(indices.size() / 3);
  // The indices are non-empty and each names an existing vertex, so vertices[0] exists. Recast
  // reads the points as one flat float array, which the assertion below makes valid by ruling out
  // padding.
  const float* verts = &vertices[0].x;
  static_assert(sizeof(Vec3) == 3 * sizeof(float));

  rcConfig cfg{};
  cfg.cs = settings.cellSize;
  cfg.ch = settings.cellHeight;
  cfg.walkableSlopeAngle = settings.agentMaxSlope;
  // World sizes become whole cells, rounded against the agent: height and radius up, climb down. A
  // radius of 0.25 with 0.1 cells becomes 3 cells; a climb of 0.12 with 0.05 cells becomes 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
  // Recast wants this length in cells, so 12 world units become 24 cells at a cell size of 0.5.
  cfg.maxEdgeLen = static_cast<int>(12.0F / cfg.cs);
  cfg.maxSimplificationError = 1.3F;
  // Region limits are counted in cells, so their real size follows cellSize: at 0.1, 64 cells
  // cover 0.64 square units. Isolated regions below that are dropped, and regions under 400 cells
  // are merged into neighbours where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0F;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(verts, vertexCount, cfg.bmin, cfg.bmax);
  // Voxel tops round up to the next cell: starting the grid just under a cell below the
  // lowest surface puts a flat floor there at its own height.
  cfg.bmin[1] -= cfg.ch * 0.999F;
  // Leaves room for an agent standing on the highest surface.
  cfg.bmax[1] += settings.agentHeight;
  // Counted in double before rcCalcGridSize produces ints, so a huge span is refused instead of
  // overflowing. At 0.1 per cell, a 500 x 500 floor needs 5000 x 5000 = 25,000,000 cells and
  // exceeds the limit of 16,777,216.
  const double cellsX = std::ceil((cfg.bmax[0] - cfg.bmin[0]) / cfg.cs);
  const double cellsZ = std::ceil((cfg.bmax[2] - cfg.bmin[2]) / cfg.cs);
  if (cellsX * cellsZ > static_cast<double>(kMaxGridCells)) {
    return fmt::format("the floor spans {} x {} cells, more than {} in all", cellsX, cellsZ, kMaxGridCells);
  }
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  // Recast's own logging and timers are off; failures reach the caller through the returned text.
  rcContext ctx(false);
  Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    return "the voxel grid could not be made";
  }
  std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), 0);
  // Marks only triangles whose upward normal is within the slope limit; the rest keep area 0. They
  // are still voxelised and block the space they fill. Winding matters, since a floor triangle
  // facing down is not walkable.
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertexCount, indices.data(), triangleCount,
                          areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, vertexCount, indices.data(), areas.data(), triangleCount, *solid,
                            cfg.walkableClimb)) {
    return "the triangles could not be voxelised";
  }
  // This filter makes low obstacles walkable again, so it runs before the two that take
  // walkability away at ledges and under low ceilings; afterwards it could undo their work.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> compact(rcAllocCompactHeightfield());
  // Each call works on the previous one's result, and the chain stops at the first failure.
  // Eroding by the agent radius comes before the regions are built, so that paths can later treat
  // the agent as a point.
  if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact) || !rcBuildDistanceField(&ctx, *compact) ||
      !rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    return "the walkable regions could not be built";
  }
  Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return "the region outlines could not be built";
  }
  Owned<rcPolyMesh, rcFreePolyMesh> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
    return "the polygons could not be built";
  }
  // Recast counts an empty result as success, for example when every triangle is too steep or
  // erosion removes a narrow floor.
  if (polys->npolys == 0) return "nothing in the floor is walkable";
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail ||
      !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
    return "the surface heights could not be sampled";
  }
  // Detour's default filter accepts a polygon only if it has some flag set; left at 0, every query
  // would pass over it.
  for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = 1;

  dtNavMeshCreateParams params{};
  // These pointers borrow the arrays of polys and detail, which must stay alive until
  // dtCreateNavMeshData has packed them.
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // Detour takes the agent sizes in world units, unlike the cell counts in cfg.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentMaxClimb;
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return "the navigation data could not be made";

  auto detour = std::make_unique<Detour>();
  detour->mesh.reset(dtAllocNavMesh());
  // With this flag a successful init hands data to the mesh, which frees it later. On failure it
  // still belongs to this function and is freed by hand.
  if (!detour->mesh || dtStatusFailed(detour->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return "the navigation mesh could not be loaded";
  }
  detour->query.reset(dtAllocNavMeshQuery());
  if (!detour->query || dtStatusFailed(detour->query->init(detour->mesh.get(), kQueryNodes))) {
    return "the navigation query could not be made";
  }
  m_detour = std::move(detour);
  return {};
}

std::optional<Vec3> NavMesh::SamplePosition(Vec3 point, float maxDistance) const {
  if (!m_detour || !Finite(maxDistance) || maxDistance < 0.0F) return std::nullopt;
  if (!Finite(point.x) || !Finite(point.y) || !Finite(point.z)) return std::nullopt;
  const std::array<float, 3> extents{maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  Vec3 nearest{0.0F};
  // Detour reports success even when no polygon lies in the search box; a zero reference is the
  // sign of that.
  if (dtStatusFailed(m_detour->query->findNearestPoly(&point.x, extents.data(), &m_detour->filter, &ref, &nearest.x)) ||
      ref == 0) {
    return std::nullopt;
  }
  // The search area is a box, whose corners lie farther away than maxDistance. With a limit of 1,
  // a spot offset by 0.9 on both x and z is about 1.27 away and is rejected.
  if (glm::length(nearest - point) > maxDistance) return std::nullopt;
  return nearest;
}

NavMeshPath NavMesh::FindPath(Vec3 from, Vec3 to, float maxDistance) const {
  NavMeshPath path;
  if (!m_detour || !Finite(maxDistance) || maxDistance < 0.0F) return path;
  dtNavMeshQuery& query = *m_detour->query;
  const std::array<float, 3> extents{maxDistance, maxDistance, maxDistance};
  dtPolyRef startRef = 0;
  dtPolyRef endRef = 0;
  Vec3 start{0.0F};
  Vec3 end{0.0F};
  if (!Finite(from.x) || !Finite(from.y) || !Finite(from.z) || !Finite(to.x) || !Finite(to.y) || !Finite(to.z)) {
    return path;
  }
  if (dtStatusFailed(query.findNearestPoly(&from.x, extents.data(), &m_detour->filter, &startRef, &start.x)) ||
      startRef == 0 ||
      dtStatusFailed(query.findNearestPoly(&to.x, extents.data(), &m_detour->filter, &endRef, &end.x)) ||
      endRef == 0) {
    return path;
  }
  std::array<dtPolyRef, kMaxPathPolygons> polys{};
  int polyCount = 0;
  const dtStatus status =
      query.findPath(startRef, endRef, &start.x, &end.x, &m_detour->filter, polys.data(), &polyCount, kMaxPathPolygons);
  if (dtStatusFailed(status) || polyCount == 0) return path;
  // The last polygon is compared as well, which also catches a route cut short by the polygon
  // buffer.
  path.partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[static_cast<size_t>(polyCount - 1)] != endRef;
  if (path.partial) {
    // Walk as near to the destination as the last reachable polygon lets.
    Vec3 closest = end;
    // Moves the target onto the last polygon reached, so the corners end there and not at the
    // unreachable destination.
    query.closestPointOnPoly(polys[static_cast<size_t>(polyCount - 1)], &end.x, &closest.x, nullptr);
    end = closest;
  }
  std::array<float, 3 * kMaxCorners> corners{};
  int cornerCount = 0;
  // Pulls the polygon corridor tight into corner points. The null arguments decline the per-corner
  // flags and polygon references.
  if (dtStatusFailed(query.findStraightPath(&start.x, &end.x, polys.data(), polyCount, corners.data(), nullptr,
                                            nullptr, &cornerCount, kMaxCorners))) {
    return path;
  }
  path.corners.reserve(static_cast<size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i) {
    // Coordinates are packed as x, y, z, so corner 2 starts at float 6.
    const size_t at = static_cast<size_t>(i) * 3;
    path.corners.emplace_back(corners[at], corners[at + 1], corners[at + 2]);
  }
  return path;
}

}  // namespace engine
