/*
 * Copies the text stored under a key to the first side key that is free or already holds the same
 * text, and reads it back before reporting success.
 */
#include "game/app/profile/unreadable_copies.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/app/profile/i_storage.h"

namespace game {

std::string UnreadableCopies::SideKey(const std::string& key, int n) {
  return n == 0 ? key + kSuffix : fmt::format("{0}{1}.{2}", key, kSuffix, n);
}

std::optional<std::string> UnreadableCopies::Keep(IStorage& storage, const std::string& key) {
  const std::optional<std::string> text = storage.ReadText(key);
  if (!text || text->empty()) return std::string();
  for (int n = 0;; ++n) {
    const std::string side = SideKey(key, n);
    const std::optional<std::string> existing = storage.ReadText(side);
    if (existing && *existing == *text) return side;
    // A slot holding a different text is skipped, while a missing or empty one is used. If
    // "User.unreadable" holds another text, "User.unreadable.1" is tried next.
    if (existing && !existing->empty()) continue;
    if (!storage.WriteText(side, *text) || storage.ReadText(side) != text) {
      engine::log::Error("The unreadable \"{0}\" document could not be copied to \"{1}\".", key, side);
      return std::nullopt;
    }
    engine::log::Warning("The unreadable \"{0}\" document ({1} bytes) was kept under \"{2}\".", key, text->size(),
                         side);
    return side;
  }
}

}  // namespace game
