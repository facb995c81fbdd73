/*
 * Keeps a process-wide list of asset types that can be searched by name or by C++ type.
 */
#include "engine/content/asset_registry.h"

#include <algorithm>

namespace engine {

AssetRegistry& AssetRegistry::Instance() {
  // Built on first use, so registrars that run during static initialisation find it ready whatever
  // their order.
  static AssetRegistry registry;
  return registry;
}

void AssetRegistry::Add(Entry entry) {
  // A type registered twice (the same translation unit linked into two libraries) keeps
  // its first entry.
  if (Find(entry.name) || Find(entry.type)) return;
  // Growing the vector can move its entries, so a pointer from Find must not be kept across an
  // Add.
  m_entries.push_back(std::move(entry));
}

const AssetRegistry::Entry* AssetRegistry::Find(const std::string& name) const {
  for (const auto& e : m_entries) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

const AssetRegistry::Entry* AssetRegistry::Find(std::type_index type) const {
  for (const auto& e : m_entries) {
    if (e.type == type) return &e;
  }
  return nullptr;
}

std::vector<std::string> AssetRegistry::Names() const {
  std::vector<std::string> names;
  names.reserve(m_entries.size());
  for (const auto& e : m_entries) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace engine
