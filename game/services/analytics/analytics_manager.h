#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/di/container.h"
#include "game/services/analytics/analytics_event.h"
#include "game/services/analytics/analytics_type.h"

namespace game {

class AnalyticsQueue;
class OmbrixAdsAnalytics;

/// A back-end adapter of the analytics fan-out. Each adapter stands for one analytics
/// service; locally, what the service would receive is committed to the shared durable
/// queue under the adapter's name. Adapters outlive scene loads and register with the
/// fan-out at their first frame.
class AnalyticsManager : public engine::Component {
 public:
  /// The adapter's single back-end flag.
  [[nodiscard]] virtual AnalyticsType GetAnalyticsType() const = 0;
  /// Forwards one accepted event to the back-end; false when the back-end is not ready for
  /// it and the event is dropped.
  virtual bool SendEvent(const std::string& customEvent, const AnalyticsParameters& customEventParams) = 0;

  /// The queue comes from the container (AnalyticsQueue); without one, events are logged
  /// only. The fan-out the adapter registers with is the container's OmbrixAdsAnalytics.
  void Inject(engine::Container& container) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// Sends the event when the adapter's flag is part of `analyticsType` and, when the
  /// back-end took it, writes the debug line "[event_<backend>] <event text>". Returns
  /// whether the back-end took it.
  bool CustomEvent(const std::string& customEvent, AnalyticsType analyticsType,
                   const AnalyticsParameters& customEventParams);
  bool CustomEvent(const AnalyticsEvent& analyticsEvent, AnalyticsType analyticsType);

  void SetQueue(AnalyticsQueue* queue) { m_queue = queue; }
  [[nodiscard]] AnalyticsQueue* queue() const { return m_queue; }

 protected:
  /// Commits what the back-end receives to the local queue under the adapter's name.
  void Record(const std::string& name, const AnalyticsParameters& parameters);
  /// The fan-out this adapter registers with (null while there is none).
  [[nodiscard]] OmbrixAdsAnalytics* FanOut() const;

 private:
  AnalyticsQueue* m_queue = nullptr;
  engine::ServiceRef<OmbrixAdsAnalytics> m_fanOut;
};

}  // namespace game
