#include "engine/reactive/subscription.h"

#include <atomic>
#include <utility>

namespace engine {

namespace {
// One counter for the whole process, defined here only: a counter in the header would be one
// per shared library that uses subscriptions.
std::atomic<std::size_t> g_live{0};
}  // namespace

Subscription::Subscription(std::function<void()> dispose) : m_dispose(std::move(dispose)) {
  if (m_dispose) g_live.fetch_add(1, std::memory_order_relaxed);
}

std::size_t Subscription::LiveCount() {
  return g_live.load(std::memory_order_relaxed);
}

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
    g_live.fetch_sub(1, std::memory_order_relaxed);
    dispose();
  }
}

}  // namespace engine
