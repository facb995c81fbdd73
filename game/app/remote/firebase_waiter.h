#pragma once
// The start-up waiter of remote configuration. Its stream waits on a background thread
// until the service reports fetched values or `m_timeout` seconds of real time have passed
// (the frame loop keeps running meanwhile), then, on the main thread, marks a time-out
// (sending "remote_config_timeout"), asks the service to map every configuration object
// with UpdateConfigs(isTimeOut) and produces its value. Without a service it simply waits
// out the time-out.

#include <atomic>
#include <memory>

#include "game/app/startup/waiting.h"

namespace game {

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

  [[nodiscard]] engine::IObservable<engine::Unit> Create() override;
  void OnDestroy() override;

 private:
  /// Tells background waits of a destroyed waiter to stop early.
  std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace game
