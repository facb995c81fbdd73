#pragma once

#include <string>

namespace game {

/// Where remote configuration sends its few analytics events ("remote_config_applied",
/// "remote_config_received", "remote_config_timeout"). They go to one back-end only; the
/// analytics fan-out implements this.
class IRemoteConfigAnalytics {
 public:
  virtual ~IRemoteConfigAnalytics() = default;
  /// A named event without parameters for the AppMetrica back-end; false when no back-end
  /// took it (it was dropped, not sent).
  virtual bool SendAppMetricaEvent(const std::string& name) = 0;
};

}  // namespace game
