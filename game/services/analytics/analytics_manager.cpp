/*
 * Holds what the back-end adapters share: finding the queue and the fan-out, registering,
 * filtering events by back-end flag and recording them. Injection supplies both references, Start
 * registers the adapter and OnDestroy withdraws it. An event passes through CustomEvent to the
 * adapter's own SendEvent, while Record is the route into the queue.
 */
#include "game/services/analytics/analytics_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "game/services/analytics/analytics_queue.h"
#include "game/services/analytics/ombrix_ads_analytics.h"

namespace game {

void AnalyticsManager::Inject(engine::Container& container) {
  // A container without a queue leaves m_queue alone, so one set earlier through SetQueue is kept.
  if (auto* queue = container.Optional<AnalyticsQueue>()) m_queue = queue;
  m_fanOut = container.Lookup<OmbrixAdsAnalytics>();
}

OmbrixAdsAnalytics* AnalyticsManager::FanOut() const {
  return m_fanOut.get();
}

void AnalyticsManager::Awake() {
  // Only an adapter on a root object asks to be kept; one on a child object leaves that to its
  // parent.
  if (object().parent() == nullptr) world().DontDestroyOnLoad(&object());
}

void AnalyticsManager::Start() {
  if (OmbrixAdsAnalytics* fanOut = FanOut()) {
    fanOut->RegisterAnalyticsManager(this);
  } else {
    engine::log::Warning("analytics: no OmbrixAdsAnalytics to register the {0} adapter with",
                         AnalyticsTypeName(GetAnalyticsType()));
  }
}

void AnalyticsManager::OnDestroy() {
  // Start handed the fan-out a raw pointer to this adapter, so it is withdrawn before the adapter
  // is gone.
  if (OmbrixAdsAnalytics* fanOut = FanOut()) fanOut->UnregisterAnalyticsManager(this);
}

bool AnalyticsManager::CustomEvent(const std::string& customEvent, AnalyticsType analyticsType,
                                   const AnalyticsParameters& customEventParams) {
  return CustomEvent(AnalyticsEvent(customEvent, customEventParams), analyticsType);
}

bool AnalyticsManager::CustomEvent(const AnalyticsEvent& analyticsEvent, AnalyticsType analyticsType) {
  const AnalyticsType own = GetAnalyticsType();
  if (!AcceptsMask(own, analyticsType)) return false;
  // The debug line is written after this check, so a logged event is one the back-end took.
  if (!SendEvent(analyticsEvent.Name(), analyticsEvent.Parameters())) return false;
  engine::log::Debug("[event_{0}] {1}", AnalyticsTypeName(own), analyticsEvent.ToString());
  return true;
}

void AnalyticsManager::Record(const std::string& name, const AnalyticsParameters& parameters) {
  if (!m_queue) return;
  const OmbrixAdsAnalytics* fanOut = FanOut();
  // The fan-out's clock is preferred; the system clock steps in while there is no fan-out, so an
  // event still gets a timestamp.
  const int64_t now = fanOut ? fanOut->NowTimestampMilliseconds() : OmbrixAdsAnalytics::SystemNowMilliseconds();
  m_queue->Append(AnalyticsTypeName(GetAnalyticsType()), name, parameters, now);
}

}  // namespace game
