/*
 * Keeps configuration objects in registration order under unique paths. Paths and objects sit in
 * two parallel vectors, where the same index means the same entry, so each change must touch both.
 * Lookups search the paths and use the position found to reach the object.
 */
#include "game/app/remote/firebase_configs_manager.h"

#include <algorithm>

#include "game/app/remote/firebase_config.h"

namespace game {

bool FirebaseConfigsManager::AddConfig(const std::string& path, FirebaseConfig& config) {
  // Not owned: an aliasing pointer with no owner of its own.
  return AddConfig(path, std::shared_ptr<FirebaseConfig>(std::shared_ptr<FirebaseConfig>(), &config));
}

bool FirebaseConfigsManager::AddConfig(const std::string& path, std::shared_ptr<FirebaseConfig> config) {
  // A null object is refused here, so the pointers Configs() returns are never null.
  if (!config || std::find(m_configsPathes.begin(), m_configsPathes.end(), path) != m_configsPathes.end()) return false;
  m_configsPathes.push_back(path);
  m_firebaseConfigs.push_back(std::move(config));
  return true;
}

bool FirebaseConfigsManager::RemoveConfig(const std::string& path) {
  const auto it = std::find(m_configsPathes.begin(), m_configsPathes.end(), path);
  if (it == m_configsPathes.end()) return false;
  // Taken before the erase invalidates `it`. Removing the second of three paths erases index 1
  // from both vectors, and the third entry moves down in both.
  const auto index = it - m_configsPathes.begin();
  m_configsPathes.erase(it);
  m_firebaseConfigs.erase(m_firebaseConfigs.begin() + index);
  return true;
}

std::vector<FirebaseConfig*> FirebaseConfigsManager::Configs() const {
  std::vector<FirebaseConfig*> out;
  out.reserve(m_firebaseConfigs.size());
  for (const auto& c : m_firebaseConfigs) out.push_back(c.get());
  return out;
}

FirebaseConfig* FirebaseConfigsManager::Find(const std::string& path) const {
  const auto it = std::find(m_configsPathes.begin(), m_configsPathes.end(), path);
  return it == m_configsPathes.end() ? nullptr
                                     : m_firebaseConfigs[static_cast<size_t>(it - m_configsPathes.begin())].get();
}

}  // namespace game
