#pragma once

#include "game/services/analytics/analytics_manager.h"

namespace game {

/// The back-end most game events go to; it receives the name and the parameters as they are.
class AppMetricaAnalyticsManager : public AnalyticsManager {
  DEFUSE_COMPONENT(AppMetricaAnalyticsManager)
 public:
  template <typename T>
  static void DescribeFields(T& /*t*/) {}

  [[nodiscard]] AnalyticsType GetAnalyticsType() const override { return AnalyticsType::AppMetrica; }
  bool SendEvent(const std::string& customEvent, const AnalyticsParameters& customEventParams) override;
};

}  // namespace game
