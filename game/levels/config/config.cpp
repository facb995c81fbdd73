/*
 * Lets remote values override two of the level tuning settings and reads them back as text.
 * SetRemote sends each key to its own parser, and a text that fails comes back as a failed result
 * with a message.
 */
#include "game/levels/config/config.h"

#include <fmt/core.h>

#include <cmath>

#include "engine/content/asset_registry.h"

namespace game {

DEFUSE_ASSET_TYPE(Config)

RemoteText::Result Config::SetUseAllSubLevelsFromRemote(std::string_view text) {
  return RemoteText::ParseBool(text, useAllSubLevelsForRandomizing);
}

RemoteText::Result Config::SetBonusConfigFromRemote(std::string_view text) {
  // Parsed into a local copy, so a refused text leaves the current m_bonusConfig as it was.
  BonusConfig parsed;
  if (auto r = RemoteText::ParseObject(text, parsed); !r) return r;
  if (parsed.duration <= 0) {
    return RemoteText::Result::Fail(
        fmt::format("/duration: the bonus lasts at least 1 second, found {0}", parsed.duration));
  }
  if (!(parsed.multiplier > 0) || !std::isfinite(parsed.multiplier)) {
    return RemoteText::Result::Fail(fmt::format("/multiplier: must be above 0, found {0}", parsed.multiplier));
  }
  m_bonusConfig = parsed;
  return RemoteText::Result::Ok();
}

// A new key has to be added here and in both SetRemote and RemoteValue, which compare against the
// same constants.
std::vector<std::string> Config::RemoteKeys() const {
  return {kUseAllSubLevelsKey, kAdditionalTimeKey};
}

RemoteText::Result Config::SetRemote(std::string_view key, std::string_view text) {
  if (key == kUseAllSubLevelsKey) return SetUseAllSubLevelsFromRemote(text);
  if (key == kAdditionalTimeKey) return SetBonusConfigFromRemote(text);
  return RemoteText::Result::Fail("unknown key \"" + std::string(key) + "\"");
}

std::string Config::RemoteValue(std::string_view key) const {
  if (key == kUseAllSubLevelsKey) return useAllSubLevelsForRandomizing ? "true" : "false";
  if (key == kAdditionalTimeKey) return engine::Serializer<BonusConfig>::Write(m_bonusConfig).dump();
  // An unknown key reads as an empty string, whereas SetRemote reports it as a failure.
  return {};
}

}  // namespace game
