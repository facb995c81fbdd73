#include "engine/reactive/subscription.h"

#include <utility>

namespace engine {

Subscription::Subscription(Subscription&& other) noexcept : m_dispose(std::exchange(other.m_dispose, nullptr)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    Dispose();
    m_dispose = std::exchange(other.m_dispose, nullptr);
  }
  return *this;
}

void Subscription::Dispose() {
  // The handle is emptied before the disposal runs, so a disposal that reaches this handle
  // again (a handler disposing its own subscription) finds nothing left to do.
  std::function<void()> dispose = std::exchange(m_dispose, nullptr);
  if (dispose) {
    s_live.fetch_sub(1, std::memory_order_relaxed);
    dispose();
  }
}

}  // namespace engine
