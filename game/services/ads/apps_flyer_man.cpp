/*
 * Takes the developer key from the ads data at Start and records it if it passes CheckDevKey. A
 * refused key or absent data leaves the component unstarted, with an empty key.
 */
#include "game/services/ads/apps_flyer_man.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/di/container.h"
#include "game/services/ads/ombrix_ads_data.h"

namespace game {

DEFUSE_COMPONENT_TYPE(AppsFlyerMan)

void AppsFlyerMan::Inject(engine::Container& container) {
  m_data = container.Require<OmbrixAdsData>(*this);
}

std::string AppsFlyerMan::CheckDevKey(const std::string& key) {
  if (key.empty()) return "no developer key is set";
  // Length is counted in bytes, so the message gives the byte count for a key with multi-byte
  // characters.
  if (key.size() != kDevKeyLength) {
    return "the developer key has " + std::to_string(key.size()) + " characters, not " + std::to_string(kDevKeyLength);
  }
  // The cast is needed because std::isalnum is undefined for negative values, which a plain char
  // can hold.
  const bool alphanumeric =
      std::all_of(key.begin(), key.end(), [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; });
  return alphanumeric ? "" : "the developer key must be letters and digits only";
}

void AppsFlyerMan::Start() {
  if (!m_data) return;
  const std::string& key = m_data->AttributionAndroidKey;
  if (const std::string why = CheckDevKey(key); !why.empty()) {
    engine::log::Error("attribution: {0}; attribution is off for this run", why);
    return;
  }
  m_devKey = key;
  m_debug = true;
  m_started = true;
  engine::log::Info("attribution: started with developer key {0} (debug logging on)", m_devKey);
}

}  // namespace game
