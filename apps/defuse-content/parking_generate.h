#pragma once
// `defuse-content parking-generate`: draws a parking board that can be cleared and lays it
// into a bomb file, in place of the board of the named parking module there (its "m_rows",
// "m_cells" and "m_items", on the module's line). The rest of the file, comments included,
// is left as it was.

#include <cstdint>
#include <filesystem>
#include <string>

namespace game {

struct ParkingGenerateRequest {
  std::filesystem::path bombFile;
  /// The module's "name" in the bomb file.
  std::string module;
  /// "easy" (6 × 6), "medium" (7 × 7) or "hard" (8 × 8).
  std::string difficulty = "easy";
  uint64_t seed = 1;
};

/// Writes the board; on failure returns the reason and leaves the file as it was.
/// Returns an empty string on success.
std::string GenerateParkingBoard(const ParkingGenerateRequest& request);

}  // namespace game
