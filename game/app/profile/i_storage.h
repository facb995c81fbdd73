#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/reactive/observable.h"

namespace game {

class IPersistence;

/// Saves and loads persisted objects as JSON documents under their own keys ("User",
/// "Workshop", "PeriodicReward", …). One shared instance, bound in the container.
class IStorage {
 public:
  virtual ~IStorage() = default;

  /// One value: whether anything but an empty text is stored under `key`. A number stored
  /// there counts: it is a document that cannot be read, not an absent one.
  [[nodiscard]] virtual engine::IObservable<bool> HasProperty(const std::string& key) = 0;
  /// Fills `object` from the document under `key`; one value: whether it succeeded. On
  /// failure (absent, longer than kMaxStoredDocumentBytes, not JSON, a member named twice,
  /// not the object's shape) the object keeps its data and the stored text is left untouched.
  [[nodiscard]] virtual engine::IObservable<bool> Load(IPersistence& object, const std::string& key) = 0;
  /// Writes the object's document under `key` at once. False when the store could not
  /// commit it or the document is longer than kMaxStoredDocumentBytes (the previous
  /// document then stays).
  virtual bool Save(const IPersistence& object, const std::string& key) = 0;

  /// The stored text under `key` as it is, without parsing (for keeping copies of
  /// documents that cannot be read); a number stored there is given in its decimal form;
  /// nothing when absent.
  [[nodiscard]] virtual std::optional<std::string> ReadText(const std::string& key) = 0;
  /// Stores `text` under `key` byte for byte.
  virtual bool WriteText(const std::string& key, const std::string& text) = 0;
  /// Runs `writes` (Save and WriteText calls on this storage) so that either all of them
  /// are stored or none; false (nothing stored) when any of them failed.
  virtual bool WriteTogether(const std::function<void()>& writes) = 0;
};

}  // namespace game
