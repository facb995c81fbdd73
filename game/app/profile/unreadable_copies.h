#pragma once

#include <optional>
#include <string>

namespace game {

class IStorage;

/// Where stored documents that cannot be read are kept before anything replaces them:
/// "<key>.unreadable", then "<key>.unreadable.1", ".2", … Nothing ever deletes or overwrites
/// a copy, and a text already kept is not copied a second time, so every unreadable
/// version of every document is kept exactly once.
class UnreadableCopies {
 public:
  static constexpr const char* kSuffix = ".unreadable";

  /// Copies the text stored under `key` aside (unless the same text is kept already) and
  /// reads the copy back. Returns the side key that holds it; an empty key when nothing is
  /// stored under `key`; nothing (and an error logged) when the copy could not be made.
  [[nodiscard]] static std::optional<std::string> Keep(IStorage& storage, const std::string& key);
  /// The n-th side key of `key` (0 is "<key>.unreadable").
  [[nodiscard]] static std::string SideKey(const std::string& key, int n);
};

}  // namespace game
