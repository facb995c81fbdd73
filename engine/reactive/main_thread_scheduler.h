#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "engine/core/world.h"

namespace engine {

namespace detail {
/// The way from any thread into one world's main-thread queue. It outlives the world when a
/// background job still holds it; posts made after the world is gone are dropped.
class MainThreadChannel {
 public:
  explicit MainThreadChannel(World& world) : m_world(&world) {}
  /// Thread-safe.
  void Post(std::function<void()> fn);
  void Close();

 private:
  std::mutex m_mutex;
  World* m_world;
};
}  // namespace detail

/// Per-world service behind ObserveOnMainThread: it owns the channel that background work
/// posts through and closes it when the world (and with it this system) goes away, so a
/// late background job never touches a destroyed world.
class MainThreadScheduler : public WorldSystem {
 public:
  explicit MainThreadScheduler(World& world);
  ~MainThreadScheduler() override;
  MainThreadScheduler(const MainThreadScheduler&) = delete;
  MainThreadScheduler& operator=(const MainThreadScheduler&) = delete;

  /// The world's scheduler, added on first use. Main thread only.
  static MainThreadScheduler& Of(World& world);

  /// Runs `fn` on the main thread at the start of the next frame. Thread-safe.
  void Schedule(std::function<void()> fn) { m_channel->Post(std::move(fn)); }
  [[nodiscard]] const std::shared_ptr<detail::MainThreadChannel>& channel() const { return m_channel; }

 private:
  std::shared_ptr<detail::MainThreadChannel> m_channel;
};

}  // namespace engine
