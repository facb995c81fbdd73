#pragma once

#include "game/services/analytics/analytics_manager.h"

namespace game {

/// The social network's analytics back-end. The service counts app activations: one is
/// reported when the adapter starts and again each time the application resumes.
class FacebookAnalyticsManager : public AnalyticsManager {
  DEFUSE_COMPONENT(FacebookAnalyticsManager)
 public:
  template <typename T>
  static void DescribeFields(T& /*t*/) {}

  [[nodiscard]] AnalyticsType GetAnalyticsType() const override { return AnalyticsType::Facebook; }
  bool SendEvent(const std::string& customEvent, const AnalyticsParameters& customEventParams) override;

  void Start() override;
  void OnApplicationPause(bool paused) override;

  /// The app event the service receives when the application becomes active.
  static constexpr const char* kActivationEvent = "app_activation";
};

}  // namespace game
