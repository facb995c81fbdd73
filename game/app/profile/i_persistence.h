#pragma once

#include <string>

#include "game/app/profile/stored_json.h"

namespace game {

/// An object saved as one stored document. Its data object (its Persistence) is what is
/// written and read; the object itself is the long-lived service that holds it.
class IPersistence {
 public:
  virtual ~IPersistence() = default;

  /// The current data object as a document.
  [[nodiscard]] virtual StoredJson WritePersistence() const = 0;
  /// Reads `document` into a new data object of the same class and, only when the whole
  /// document could be read, assigns it as the Persistence. On failure returns false with
  /// the reason in `error`, and the current data object stays exactly as it was.
  virtual bool ReadPersistence(const StoredJson& document, std::string& error) = 0;
};

}  // namespace game
