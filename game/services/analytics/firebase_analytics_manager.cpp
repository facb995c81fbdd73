/*
 * Refuses events by returning false until the fan-out exists and reports remote configuration
 * ready; after that it records them with each value as text. A refused event is not kept for
 * later.
 */
#include "game/services/analytics/firebase_analytics_manager.h"

#include "game/services/analytics/ombrix_ads_analytics.h"

namespace game {

DEFUSE_COMPONENT_TYPE(FirebaseAnalyticsManager)

bool FirebaseAnalyticsManager::SendEvent(const std::string& customEvent, const AnalyticsParameters& customEventParams) {
  const OmbrixAdsAnalytics* fanOut = FanOut();
  if (!fanOut || !fanOut->IsRemoteConfigReady()) return false;
  AnalyticsParameters asText = AnalyticsParameters::object();
  for (const auto& [key, value] : customEventParams.items()) asText[key] = AnalyticsEvent::ValueText(value);
  Record(customEvent, asText);
  return true;
}

}  // namespace game
