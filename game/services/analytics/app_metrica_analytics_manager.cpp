/*
 * Records each event with its name and parameters unchanged and reports it as taken, whatever its
 * content.
 */
#include "game/services/analytics/app_metrica_analytics_manager.h"

namespace game {

DEFUSE_COMPONENT_TYPE(AppMetricaAnalyticsManager)

bool AppMetricaAnalyticsManager::SendEvent(const std::string& customEvent,
                                           const AnalyticsParameters& customEventParams) {
  Record(customEvent, customEventParams);
  return true;
}

}  // namespace game
