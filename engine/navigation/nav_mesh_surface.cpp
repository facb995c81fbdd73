#include "engine/navigation/nav_mesh_surface.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_mesh.h"

namespace engine {

DEFUSE_COMPONENT_TYPE(NavMeshSurface)

namespace {

// Baked surfaces, latest last (main thread only). Never destroyed: a surface of a world
// that outlives static destruction still takes itself off the list.
std::vector<NavMeshSurface*>& Baked() {
  static auto* surfaces = new std::vector<NavMeshSurface*>();
  return *surfaces;
}

struct Soup {
  std::vector<Vec3> vertices;
  std::vector<int> indices;

  void Add(const Mat4& toWorld, const MeshData& mesh, Vec3 offset) {
    const int base = static_cast<int>(vertices.size());
    for (const MeshVertex& v : mesh.vertices) vertices.emplace_back(toWorld * Vec4(v.position + offset, 1.0F));
    for (uint32_t i : mesh.indices) indices.push_back(base + static_cast<int>(i));
  }
  void Add(const Mat4& toWorld, const std::vector<Vec3>& points, const std::vector<int>& tris, Vec3 offset) {
    const int base = static_cast<int>(vertices.size());
    for (const Vec3& p : points) vertices.emplace_back(toWorld * Vec4(p + offset, 1.0F));
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      // A collider naming a vertex it lacks keeps the rest of its triangles out of the bake.
      const bool valid = std::all_of(tris.begin() + static_cast<std::ptrdiff_t>(i),
                                     tris.begin() + static_cast<std::ptrdiff_t>(i + 3),
                                     [&](int t) { return t >= 0 && static_cast<size_t>(t) < points.size(); });
      if (!valid) continue;
      for (size_t k = 0; k < 3; ++k) indices.push_back(base + tris[i + k]);
    }
  }
};

}  // namespace

NavMeshSurface::NavMeshSurface() : m_mesh(std::make_unique<NavMesh>()) {}

NavMeshSurface::~NavMeshSurface() { std::erase(Baked(), this); }

NavMeshSurface* NavMeshSurface::Active(const World& world) {
  const auto& surfaces = Baked();
  for (auto it = surfaces.rbegin(); it != surfaces.rend(); ++it) {
    if ((*it)->m_bakedIn == &world && (*it)->m_mesh->baked()) return *it;
  }
  return nullptr;
}

void NavMeshSurface::Inject(Container& /*container*/) {
  // Injection reaches every component of a loaded scene, hidden parts too: the floor is
  // baked with the scene's load, not when the room first shows.
  if (!m_tried) Bake();
}

void NavMeshSurface::Awake() {
  if (!m_tried) Bake();
}

std::string NavMeshSurface::Bake() {
  m_tried = true;
  std::erase(Baked(), this);
  Soup soup;
  if (useColliders) {
    for (const MeshCollider* c : object().GetComponentsInChildren<MeshCollider>(true)) {
      soup.Add(c->transform().localToWorldMatrix(), c->vertices, c->indices, c->center);
    }
    for (const BoxCollider* c : object().GetComponentsInChildren<BoxCollider>(true)) {
      PrimitiveMesh box;
      box.size = c->size;
      soup.Add(c->transform().localToWorldMatrix(), box.Generate(), c->center);
    }
  } else {
    for (const MeshRenderer* r : object().GetComponentsInChildren<MeshRenderer>(true)) {
      soup.Add(r->transform().localToWorldMatrix(), r->mesh.Generate(), Vec3(0.0F));
    }
  }
  NavMeshBuildSettings settings;
  settings.agentRadius = agentRadius;
  settings.agentHeight = agentHeight;
  settings.agentMaxClimb = agentMaxClimb;
  settings.agentMaxSlope = agentMaxSlope;
  settings.cellSize = cellSize;
  settings.cellHeight = cellHeight;
  std::string why = m_mesh->Bake(soup.vertices, soup.indices, settings);
  if (!why.empty()) {
    log::Error("Navigation surface \"{0}\" not baked: {1}", object().name, why);
    return why;
  }
  m_bakedIn = &world();
  Baked().push_back(this);
  return {};
}

}  // namespace engine
