/*
 * Answers how long a bomb's countdown runs and takes replacement timers from remote text. The list
 * is swapped after all its timers pass the check, so one bad entry keeps the old list whole.
 */
#include "game/levels/config/levels_timers_config.h"

#include <fmt/core.h>

#include <cmath>

#include "engine/content/asset_registry.h"
#include "engine/core/log.h"

namespace game {

DEFUSE_ASSET_TYPE(LevelsTimersConfig)

std::string LevelsTimersConfig::LevelItem::ToString() const {
  return fmt::format("[sublevel_number={0} timer={1}]", sublevel_number, timer);
}

float LevelsTimersConfig::GetTimer(int sublevelNumber) const {
  for (const LevelItem& item : levelsTimers) {
    if (item.sublevel_number == sublevelNumber) return item.timer;
  }
  // The one remote key covers the list, so remote text does not change this fallback.
  return DefaultTimer;
}

RemoteText::Result LevelsTimersConfig::SetTimersFromRemote(std::string_view text) {
  std::vector<LevelItem> parsed;
  if (auto r = RemoteText::ParseList(text, parsed); !r) return r;
  // Both tests are needed: NaN > 0 is false, so the negated comparison catches NaN along with zero
  // and negatives, while infinity passes it and is stopped by isfinite.
  for (size_t i = 0; i < parsed.size(); ++i) {
    // A countdown of zero (or a NaN from an overflowing literal) would explode the bomb on
    // its first frame.
    if (!(parsed[i].timer > 0) || !std::isfinite(parsed[i].timer)) {
      return RemoteText::Result::Fail(
          fmt::format("/{0}/timer: a countdown must be above 0 seconds, found {1}", i, parsed[i].timer));
    }
  }
  levelsTimers = std::move(parsed);
  return RemoteText::Result::Ok();
}

std::string LevelsTimersConfig::ToJson() const {
  std::string text = engine::Serializer<std::vector<LevelItem>>::Write(levelsTimers).dump();
  // Passed as an argument, since the braces in the JSON would be taken for format fields.
  engine::log::Info("{0}", text);
  return text;
}

std::vector<std::string> LevelsTimersConfig::RemoteKeys() const {
  return {kTimersKey};
}

RemoteText::Result LevelsTimersConfig::SetRemote(std::string_view key, std::string_view text) {
  if (key == kTimersKey) return SetTimersFromRemote(text);
  return RemoteText::Result::Fail("unknown key \"" + std::string(key) + "\"");
}

std::string LevelsTimersConfig::RemoteValue(std::string_view key) const {
  if (key == kTimersKey) return engine::Serializer<std::vector<LevelItem>>::Write(levelsTimers).dump();
  return {};
}

}  // namespace game
