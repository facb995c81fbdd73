#pragma once

#include "game/app/startup/waiting.h"

namespace game {

/// A waiter that is over after a fixed number of seconds of game time. Content uses it to
/// hold the loading screen a little (and tests to exercise the waiter queue).
class DelayWaiter : public Waiting {
  DEFUSE_COMPONENT(DelayWaiter)
 public:
  float m_seconds = 0.0F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_seconds", &DelayWaiter::m_seconds);
  }

  [[nodiscard]] engine::IObservable<engine::Unit> Create() override;
};

}  // namespace game
