/*
 * Translates between remote text and the typed pacing fields. SetRemote picks the field by key,
 * parses the text and rejects negative numbers, while RemoteValue writes the current field back as
 * text. A new key has to be added to RemoteKeys, SetRemote and RemoteValue alike.
 */
#include "game/services/ads/ombrix_ads_config.h"

#include <fmt/core.h>

#include "engine/content/asset_registry.h"

namespace game {

DEFUSE_ASSET_TYPE(OmbrixAdsConfig)

namespace {

// A count or a number of seconds: any non-negative 32-bit integer.
RemoteText::Result ParseNonNegative(std::string_view text, int& out) {
  // Parsing goes into a local so that `out` is written only after both checks: "-5" parses, fails
  // the sign check and leaves the caller's value alone.
  int value = 0;
  if (auto r = RemoteText::ParseInt(text, value); !r) return r;
  if (value < 0) return RemoteText::Result::Fail(fmt::format("must not be negative, found {0}", value));
  out = value;
  return RemoteText::Result::Ok();
}

// The fields are floats but the remote text is parsed as an integer, so "45" becomes 45.0.
RemoteText::Result SetSeconds(std::string_view text, float& field) {
  int seconds = 0;
  if (auto r = ParseNonNegative(text, seconds); !r) return r;
  field = static_cast<float>(seconds);
  return RemoteText::Result::Ok();
}

}  // namespace

std::vector<std::string> OmbrixAdsConfig::RemoteKeys() const {
  return {kFirstKey, kIntervalKey, kBeforeRateUsKey, kOnAppStartKey, kAfterSubLevelKey, kStartAfterSessionKey};
}

RemoteText::Result OmbrixAdsConfig::SetRemote(std::string_view key, std::string_view text) {
  if (key == kFirstKey) return SetSeconds(text, startInterstitialTimeout);
  if (key == kIntervalKey) return SetSeconds(text, interstitialTimeout);
  if (key == kBeforeRateUsKey) return RemoteText::ParseBool(text, showInterBeforeRateUs);
  if (key == kOnAppStartKey) return RemoteText::ParseBool(text, showInterOnAppStart);
  if (key == kAfterSubLevelKey) return ParseNonNegative(text, showInterAfterSubLevel);
  if (key == kStartAfterSessionKey) return ParseNonNegative(text, showInterOnStartAfterSession);
  return RemoteText::Result::Fail("unknown key \"" + std::string(key) + "\"");
}

// Seconds are cut to whole numbers, so a field of 20.5 from an asset reads "20". An unknown key
// gives an empty string, where SetRemote gives an error.
std::string OmbrixAdsConfig::RemoteValue(std::string_view key) const {
  auto boolText = [](bool b) { return std::string(b ? "True" : "False"); };
  if (key == kFirstKey) return fmt::format("{0}", static_cast<int>(startInterstitialTimeout));
  if (key == kIntervalKey) return fmt::format("{0}", static_cast<int>(interstitialTimeout));
  if (key == kBeforeRateUsKey) return boolText(showInterBeforeRateUs);
  if (key == kOnAppStartKey) return boolText(showInterOnAppStart);
  if (key == kAfterSubLevelKey) return fmt::format("{0}", showInterAfterSubLevel);
  if (key == kStartAfterSessionKey) return fmt::format("{0}", showInterOnStartAfterSession);
  return {};
}

}  // namespace game
