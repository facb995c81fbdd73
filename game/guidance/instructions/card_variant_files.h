#pragma once
// Where the card variants of module kinds are authored: each kind's variant lives beside
// its prefab, in a template under modules/ whose name ends in "_card"
// (modules/wires/wire_card.json beside modules/wires/wire.json). The instruction panel adds
// every such variant to the step card template's own, and the content validator counts
// them, so a new kind brings its card without any list to extend.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

inline constexpr std::string_view kCardVariantFolder = "modules/";
inline constexpr std::string_view kCardVariantSuffix = "_card.json";

/// True for a content file (relative, '/' separators, ".json" included) that holds card
/// variants: under modules/, its name ending in "_card.json".
[[nodiscard]] bool IsCardVariantFile(std::string_view file);

/// The resource paths ("modules/wires/wire_card") of every card variant file under a content
/// directory, in name order. Hidden files and folders are skipped, as the content library
/// skips them.
[[nodiscard]] std::vector<std::string> FindCardVariants(const std::filesystem::path& contentDir);

}  // namespace game
