/*
 * Looks up a scene's root objects by name or path; the first root with a matching name wins.
 */
#include "engine/core/scene.h"

#include "engine/core/object.h"

namespace engine {

// Defined here because destroying the roots needs the complete Object type.
Scene::~Scene() = default;

std::vector<Object*> Scene::GetRootObjects() const {
  std::vector<Object*> out;
  out.reserve(m_roots.size());
  for (const auto& r : m_roots) out.push_back(r.get());
  return out;
}

Object* Scene::FindRoot(const std::string& rootName) const {
  for (const auto& r : m_roots) {
    if (r->name == rootName) return r.get();
  }
  return nullptr;
}

Object* Scene::Find(const std::string& path) const {
  // "room/lamp/bulb" finds root "room", which then resolves "lamp/bulb".
  const size_t slash = path.find('/');
  Object* root = FindRoot(path.substr(0, slash));
  if (!root || slash == std::string::npos) return root;
  return root->Find(std::string_view(path).substr(slash + 1));
}

}  // namespace engine
