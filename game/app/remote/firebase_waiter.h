#pragma once
// The start-up waiter of remote configuration. Its stream waits, frame by frame, until the
// service's background fetch reports values or `m_timeout` seconds of the world's real
// time have passed (the frame loop keeps running meanwhile), then marks a time-out
// (sending "remote_config_timeout"), asks the service to map every configuration object
// with UpdateConfigs(isTimeOut) and produces its value. Without a service it simply waits
// out the time-out.

#include "engine/di/container.h"
#include "game/app/startup/waiting.h"

namespace game {

class FirebaseManager;

class FirebaseWaiter : public Waiting {
  DEFUSE_COMPONENT(FirebaseWaiter)
 public:
  static constexpr const char* kTimeoutEvent = "remote_config_timeout";

  /// Seconds of real time to wait for fetched values.
  float m_timeout = 5.0F;
  /// Set when the last wait ended on the time-out.
  bool m_isTimeOut = false;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_timeout", &FirebaseWaiter::m_timeout);
  }

  /// The service sits beside the waiter in the loading scene; it is looked up when the
  /// wait starts.
  void Inject(engine::Container& container) override;
  [[nodiscard]] engine::IObservable<engine::Unit> Create() override;

 private:
  engine::ServiceRef<FirebaseManager> m_manager;
};

}  // namespace game
