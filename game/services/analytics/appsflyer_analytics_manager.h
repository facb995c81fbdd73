#pragma once

#include "game/services/analytics/analytics_manager.h"

namespace game {

/// The attribution back-end: it receives the name and every parameter value as text.
class AppsflyerAnalyticsManager : public AnalyticsManager {
  DEFUSE_COMPONENT(AppsflyerAnalyticsManager)
 public:
  template <typename T>
  static void DescribeFields(T& /*t*/) {}

  [[nodiscard]] AnalyticsType GetAnalyticsType() const override { return AnalyticsType::Appsflyer; }
  bool SendEvent(const std::string& customEvent, const AnalyticsParameters& customEventParams) override;
};

}  // namespace game
