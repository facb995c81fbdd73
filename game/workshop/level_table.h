#pragma once
// What every workshop level table must be: levels 1, 2, 3 … in order, without gaps or
// repeats, and no negative number in any entry. Remote values that break it are refused as
// parse failures; authored tables that break it are reported when they load.

#include <fmt/format.h>

#include <string>
#include <vector>

namespace game {

/// "" when the entries' levels run 1, 2, 3 … and none has a negative field, else why not.
/// `levelOf(entry)` gives an entry's level, `hasNegative(entry)` whether it has one.
template <typename T, typename LevelOf, typename HasNegative>
[[nodiscard]] std::string CheckLevelTable(const std::vector<T>& entries, LevelOf levelOf, HasNegative hasNegative) {
  if (entries.empty()) return "the table is empty";
  for (size_t i = 0; i < entries.size(); ++i) {
    if (levelOf(entries[i]) != static_cast<int>(i) + 1) {
      return fmt::format("/{0}: levels must run 1, 2, 3 … without gaps; expected {1}, found {2}", i, i + 1,
                         levelOf(entries[i]));
    }
    if (hasNegative(entries[i])) return fmt::format("/{0}: a value is negative", i);
  }
  return "";
}

/// The entry of `level`: the one whose level it is; past the end of the table the last
/// entry (a stored level beyond a table that was shortened); null for an empty table or a
/// level below the first.
template <typename T, typename LevelOf>
[[nodiscard]] const T* FindLevel(const std::vector<T>& entries, int level, LevelOf levelOf) {
  for (const T& entry : entries) {
    if (levelOf(entry) == level) return &entry;
  }
  if (!entries.empty() && level > levelOf(entries.back())) return &entries.back();
  return nullptr;
}

}  // namespace game
