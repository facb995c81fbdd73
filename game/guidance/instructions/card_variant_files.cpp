/*
 * Recognises card variant files by path and collects them from a content directory.
 */
#include "game/guidance/instructions/card_variant_files.h"

#include <algorithm>
#include <system_error>

namespace game {

bool IsCardVariantFile(std::string_view file) {
  return file.starts_with(kCardVariantFolder) && file.ends_with(kCardVariantSuffix);
}

std::vector<std::string> FindCardVariants(const std::filesystem::path& contentDir) {
  namespace fs = std::filesystem;
  std::vector<std::string> found;
  const fs::path folder = contentDir / kCardVariantFolder;
  std::error_code ec;
  // A missing folder sets `ec` instead of throwing, so the loop is skipped and the result is
  // empty.
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.filename().string().starts_with(".")) {
      // Skipping the entry alone would still descend into a hidden folder.
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file(ec)) continue;
    const std::string file = p.lexically_relative(contentDir).generic_string();
    if (!IsCardVariantFile(file)) continue;
    // Drops the extension: "modules/wires/wire_card.json" becomes "modules/wires/wire_card".
    found.push_back(file.substr(0, file.size() - std::string_view(".json").size()));
  }
  // Directory iteration order is unspecified.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace game
