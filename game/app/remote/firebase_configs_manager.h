#pragma once

#include <memory>
#include <string>
#include <vector>

namespace game {

class FirebaseConfig;

/// The configuration objects that remote configuration maps, in the order they are mapped,
/// each under the asset path it came from. Feature code registers its objects here before
/// start-up maps them.
class FirebaseConfigsManager {
 public:
  /// Registers an object the caller keeps alive for as long as this manager lists it.
  /// A path already listed is ignored (returns false).
  bool AddConfig(const std::string& path, FirebaseConfig& config);
  /// Registers an object this manager keeps alive (adapters, test objects).
  bool AddConfig(const std::string& path, std::shared_ptr<FirebaseConfig> config);
  /// Removes the object listed under `path`; false when none was.
  bool RemoveConfig(const std::string& path);

  [[nodiscard]] std::vector<FirebaseConfig*> Configs() const;
  [[nodiscard]] const std::vector<std::string>& Paths() const { return m_configsPathes; }
  [[nodiscard]] FirebaseConfig* Find(const std::string& path) const;

 private:
  std::vector<std::shared_ptr<FirebaseConfig>> m_firebaseConfigs;
  std::vector<std::string> m_configsPathes;
};

}  // namespace game
