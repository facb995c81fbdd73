/*
 * Turns each parameter value into text in a new object, leaving the caller's parameters as they
 * were, then records the event under its own name and reports it taken.
 */
#include "game/services/analytics/appsflyer_analytics_manager.h"

namespace game {

DEFUSE_COMPONENT_TYPE(AppsflyerAnalyticsManager)

bool AppsflyerAnalyticsManager::SendEvent(const std::string& customEvent,
                                          const AnalyticsParameters& customEventParams) {
  AnalyticsParameters asText = AnalyticsParameters::object();
  for (const auto& [key, value] : customEventParams.items()) asText[key] = AnalyticsEvent::ValueText(value);
  Record(customEvent, asText);
  return true;
}

}  // namespace game
