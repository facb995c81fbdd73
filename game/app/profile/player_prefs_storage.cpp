/*
 * Keeps each persisted object as one JSON text under its own preference key. A load checks the
 * kind of the preference, parses the text and hands the document to the object's ReadPersistence;
 * the first step that fails logs the reason and ends the load with false, without writing to the
 * preferences. Saving dumps the object and writes the text only when it is within the size bound.
 */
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
  // A number counts as present, so that LoadUserCommand tries to load it and fails, instead of
  // creating a new profile over it.
  const engine::PrefType type = m_prefs.GetType(key);
  return engine::Observable::Return(type != engine::PrefType::None &&
                                    (type != engine::PrefType::String || !m_prefs.GetString(key).empty()));
}

engine::IObservable<bool> PlayerPrefsStorage::Load(IPersistence& object, const std::string& key) {
  // LoadNow runs here, before anyone subscribes; the observable only carries its result.
  return engine::Observable::Return(LoadNow(object, key));
}

bool PlayerPrefsStorage::LoadNow(IPersistence& object, const std::string& key) {
  if (const engine::PrefType type = m_prefs.GetType(key);
      type != engine::PrefType::String && type != engine::PrefType::None) {
    engine::log::Error("Stored document \"{0}\" is a number ({1}), not a document; it is kept as it is.", key,
                       ReadText(key).value_or(""));
    return false;
  }
  std::string error;
  const std::optional<StoredJson> document = ParseStored(m_prefs.GetString(key), error);
  if (!document) {
    engine::log::Error("Stored document \"{0}\" could not be read: {1}; it is kept as it is.", key, error);
    return false;
  }
  if (!object.ReadPersistence(*document, error)) {
    engine::log::Error("Stored document \"{0}\" could not be read: {1}; it is kept as it is.", key, error);
    return false;
  }
  return true;
}

bool PlayerPrefsStorage::Save(const IPersistence& object, const std::string& key) {
  // A document that could not be read back is not written: the previous one stays.
  const std::string text = DumpStored(object.WritePersistence());
  // A text of exactly the bound is still allowed; one byte more is refused.
  if (text.size() > kMaxStoredDocumentBytes) {
    engine::log::Error("Stored document \"{0}\" is not saved: it is {1} bytes, more than the {2} allowed.", key,
                       text.size(), kMaxStoredDocumentBytes);
    return false;
  }
  return m_prefs.SetString(key, text);
}

std::optional<std::string> PlayerPrefsStorage::ReadText(const std::string& key) {
  switch (m_prefs.GetType(key)) {
    case engine::PrefType::String:
      return m_prefs.GetString(key);
    case engine::PrefType::Int:
      return std::to_string(m_prefs.GetInt(key));
    case engine::PrefType::Float:
      // fmt writes the shortest text that reads back as the same float: 2.5F gives 2.5, where
      // std::to_string would give 2.500000.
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
