#pragma once

#include <cstddef>
#include <functional>

namespace engine {

/// Ownership of one subscription (to a subject, a property, a timer, a signal). Disposing it
/// stops the deliveries; the destructor disposes, so a subscription lives exactly as long as
/// the member or local that holds it. Disposing twice, or disposing an empty handle, does
/// nothing. Main thread only.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> dispose);
  Subscription(Subscription&& other) noexcept;
  /// Disposes what this handle held before taking over `other`'s subscription.
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Dispose(); }

  void Dispose();
  /// True while there is something left to dispose.
  [[nodiscard]] bool IsActive() const { return static_cast<bool>(m_dispose); }

  /// How many subscriptions of the process are active now: a soak compares it from level
  /// to level to find subscriptions nobody disposes.
  [[nodiscard]] static std::size_t LiveCount();

 private:
  std::function<void()> m_dispose;
};

}  // namespace engine
