#pragma once

#include <functional>
#include <string>

namespace engine {

/// Bound in the container instead of PlayerPrefs when the store could not be opened, so that
/// start-up can tell the player why and what to do rather than wait for a profile that never
/// comes. The file itself is left exactly as it was found.
struct StorageUnavailable {
  /// The folder that holds (or should hold) the store.
  std::string directory;
  /// What went wrong, as the file system or SQLite put it.
  std::string reason;
  /// Ends the game; the only way on is to mend the folder and start again.
  std::function<void()> quit;
};

}  // namespace engine
