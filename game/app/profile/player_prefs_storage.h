#pragma once

#include "game/app/profile/i_storage.h"

namespace engine {
class Container;
class PlayerPrefs;
}  // namespace engine

namespace game {

/// IStorage over the stored preferences: each document is one string preference, written
/// in a single committed transaction, so a kill at any moment leaves either the previous
/// or the new document, never a mixture. Loads and saves complete at once.
class PlayerPrefsStorage : public IStorage {
 public:
  explicit PlayerPrefsStorage(engine::PlayerPrefs& prefs);
  /// Over the PlayerPrefs bound in the container.
  explicit PlayerPrefsStorage(engine::Container& container);

  [[nodiscard]] engine::IObservable<bool> HasProperty(const std::string& key) override;
  [[nodiscard]] engine::IObservable<bool> Load(IPersistence& object, const std::string& key) override;
  bool Save(const IPersistence& object, const std::string& key) override;
  [[nodiscard]] std::optional<std::string> ReadText(const std::string& key) override;
  bool WriteText(const std::string& key, const std::string& text) override;
  bool WriteTogether(const std::function<void()>& writes) override;

 private:
  bool LoadNow(IPersistence& object, const std::string& key);

  engine::PlayerPrefs& m_prefs;
};

}  // namespace game
