#include "engine/reactive/main_thread_scheduler.h"

#include <thread>

#include "engine/reactive/observable.h"

namespace engine {

namespace detail {

void MainThreadChannel::Post(std::function<void()> fn) {
  // Holding the lock across World::Post makes Close wait for a post in progress, so the
  // world cannot be torn down under it.
  std::lock_guard lock(m_mutex);
  if (m_world) m_world->Post(std::move(fn));
}

void MainThreadChannel::Close() {
  std::lock_guard lock(m_mutex);
  m_world = nullptr;
}

std::shared_ptr<MainThreadChannel> MainThreadChannelOf(World& world) {
  return MainThreadScheduler::Of(world).channel();
}

void PostToMainThread(MainThreadChannel& channel, std::function<void()> fn) {
  channel.Post(std::move(fn));
}

void RunInBackground(std::function<void()> job) {
  std::thread(std::move(job)).detach();
}

}  // namespace detail

MainThreadScheduler::MainThreadScheduler(World& world)
    : m_channel(std::make_shared<detail::MainThreadChannel>(world)) {}

MainThreadScheduler::~MainThreadScheduler() {
  m_channel->Close();
}

MainThreadScheduler& MainThreadScheduler::Of(World& world) {
  if (auto* existing = world.GetSystem<MainThreadScheduler>()) return *existing;
  return *world.AddSystem(std::make_unique<MainThreadScheduler>(world));
}

}  // namespace engine
