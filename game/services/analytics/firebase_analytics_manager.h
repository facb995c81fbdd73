#pragma once

#include "game/services/analytics/analytics_manager.h"

namespace game {

/// The back-end that belongs with remote configuration: it takes events only once remote
/// configuration has reported ready (OmbrixAdsAnalytics::SetRemoteConfigReady) and drops
/// the ones before, without queueing them. It receives each parameter value as text.
class FirebaseAnalyticsManager : public AnalyticsManager {
  DEFUSE_COMPONENT(FirebaseAnalyticsManager)
 public:
  template <typename T>
  static void DescribeFields(T& /*t*/) {}

  [[nodiscard]] AnalyticsType GetAnalyticsType() const override { return AnalyticsType::Firebase; }
  bool SendEvent(const std::string& customEvent, const AnalyticsParameters& customEventParams) override;
};

}  // namespace game
