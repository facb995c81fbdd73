/*
 * Records events unchanged and adds activation events of its own, one on Start and one on each
 * resume. These go straight to Record, so they carry none of the fan-out's common parameters.
 */
#include "game/services/analytics/facebook_analytics_manager.h"

namespace game {

DEFUSE_COMPONENT_TYPE(FacebookAnalyticsManager)

void FacebookAnalyticsManager::Start() {
  AnalyticsManager::Start();
  Record(kActivationEvent, AnalyticsParameters::object());
}

void FacebookAnalyticsManager::OnApplicationPause(bool paused) {
  if (!paused) Record(kActivationEvent, AnalyticsParameters::object());
}

bool FacebookAnalyticsManager::SendEvent(const std::string& customEvent, const AnalyticsParameters& customEventParams) {
  Record(customEvent, customEventParams);
  return true;
}

}  // namespace game
