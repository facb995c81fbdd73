/*
 * Finds a configured level by its number and exchanges the level list as JSON with the remote
 * configuration. Incoming text is parsed into a separate list, checked entry by entry and moved
 * into place last, so a refused text changes nothing.
 */
#include "game/levels/config/levels_config.h"

#include <fmt/format.h>

#include "engine/content/asset_registry.h"
#include "engine/core/log.h"

namespace game {

DEFUSE_ASSET_TYPE(LevelsConfig)

std::string LevelsConfig::Level::ToString() const {
  return fmt::format("[Level level_number={0} sub_levels={1}]", level_number, fmt::join(sub_levels, ", "));
}

const LevelsConfig::Level* LevelsConfig::FindLevel(int levelNumber) const {
  for (const Level& level : levels) {
    // Points into levels, so the result must not be kept across a call that replaces the list.
    if (level.level_number == levelNumber) return &level;
  }
  return nullptr;
}

RemoteText::Result LevelsConfig::SetLevelsFromRemote(std::string_view text) {
  std::vector<Level> parsed;
  if (auto r = RemoteText::ParseList(text, parsed); !r) return r;
  for (size_t i = 0; i < parsed.size(); ++i) {
    if (parsed[i].level_number < 1) {
      // The path starts with the 0-based place in the array: a bad second entry is reported as
      // /1/level_number.
      return RemoteText::Result::Fail(
          fmt::format("/{0}/level_number: level numbers start at 1, found {1}", i, parsed[i].level_number));
    }
    if (parsed[i].sub_levels.empty()) {
      return RemoteText::Result::Fail(fmt::format("/{0}/sub_levels: a level needs at least one bomb", i));
    }
  }
  levels = std::move(parsed);
  return RemoteText::Result::Ok();
}

std::string LevelsConfig::ToJson() const {
  std::string text = engine::Serializer<std::vector<Level>>::Write(levels).dump();
  // The JSON goes in as an argument because its braces would be read as format fields.
  engine::log::Info("{0}", text);
  return text;
}

std::vector<std::string> LevelsConfig::RemoteKeys() const {
  return {kLevelsKey};
}

RemoteText::Result LevelsConfig::SetRemote(std::string_view key, std::string_view text) {
  if (key == kLevelsKey) return SetLevelsFromRemote(text);
  return RemoteText::Result::Fail("unknown key \"" + std::string(key) + "\"");
}

std::string LevelsConfig::RemoteValue(std::string_view key) const {
  if (key == kLevelsKey) return engine::Serializer<std::vector<Level>>::Write(levels).dump();
  return {};
}

}  // namespace game
