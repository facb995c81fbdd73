#include "game/app/profile/player_prefs_storage.h"

#include "engine/core/log.h"
#include "engine/di/container.h"
#include "engine/storage/player_prefs.h"
#include "game/app/profile/i_persistence.h"

namespace game {

PlayerPrefsStorage::PlayerPrefsStorage(engine::PlayerPrefs& prefs) : m_prefs(prefs) {}

PlayerPrefsStorage::PlayerPrefsStorage(engine::Container& container)
    : PlayerPrefsStorage(container.Resolve<engine::PlayerPrefs>()) {}

engine::IObservable<bool> PlayerPrefsStorage::HasProperty(const std::string& key) {
  const engine::PrefType type = m_prefs.GetType(key);
  return engine::Observable::Return(type != engine::PrefType::None &&
                                    (type != engine::PrefType::String || !m_prefs.GetString(key).empty()));
}

engine::IObservable<bool> PlayerPrefsStorage::Load(IPersistence& object, const std::string& key) {
  return engine::Observable::Return(LoadNow(object, key));
}

bool PlayerPrefsStorage::LoadNow(IPersistence& object, const std::string& key) {
  if (const engine::PrefType type = m_prefs.GetType(key);
      type != engine::PrefType::String && type != engine::PrefType::None) {
    engine::log::Error("Stored document \"{0}\" is a number ({1}), not a document; it is kept as it is.", key,
                       ReadText(key).value_or(""));
    return false;
  }
  const std::string text = m_prefs.GetString(key);
  const StoredJson document = StoredJson::parse(text, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) {
    engine::log::Error("Stored document \"{0}\" is not valid JSON ({1} bytes); it is kept as it is.", key, text.size());
    return false;
  }
  std::string error;
  if (!object.ReadPersistence(document, error)) {
    engine::log::Error("Stored document \"{0}\" could not be read: {1}; it is kept as it is.", key, error);
    return false;
  }
  return true;
}

bool PlayerPrefsStorage::Save(const IPersistence& object, const std::string& key) {
  return m_prefs.SetString(key, DumpStored(object.WritePersistence()));
}

std::optional<std::string> PlayerPrefsStorage::ReadText(const std::string& key) {
  switch (m_prefs.GetType(key)) {
    case engine::PrefType::String:
      return m_prefs.GetString(key);
    case engine::PrefType::Int:
      return std::to_string(m_prefs.GetInt(key));
    case engine::PrefType::Float:
      return fmt::format("{0}", m_prefs.GetFloat(key));
    case engine::PrefType::None:
      break;
  }
  return std::nullopt;
}

bool PlayerPrefsStorage::WriteText(const std::string& key, const std::string& text) {
  return m_prefs.SetString(key, text);
}

bool PlayerPrefsStorage::WriteTogether(const std::function<void()>& writes) {
  return m_prefs.WriteTogether(writes);
}

}  // namespace game
