#include "game/app/remote/firebase_waiter.h"

#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/app/remote/firebase_manager.h"

namespace game {

DEFUSE_COMPONENT_TYPE(FirebaseWaiter)

void FirebaseWaiter::OnDestroy() {
  m_stop->store(true);
}

engine::IObservable<engine::Unit> FirebaseWaiter::Create() {
  FirebaseManager* manager = FirebaseManager::Instance();
  std::shared_ptr<const FirebaseManager::FetchState> state = manager ? manager->SharedFetchState() : nullptr;
  if (!manager) engine::log::Warning("FirebaseWaiter: no FirebaseManager; waiting out the time-out");
  const auto timeout = std::chrono::duration<double>(m_timeout > 0.0F ? m_timeout : 0.0F);
  std::shared_ptr<std::atomic<bool>> stop = m_stop;
  std::weak_ptr<char> alive = Life().Watch();

  // The poll sleeps a few milliseconds between looks: the flag is set once, and a wait
  // that ends a little after it is of no consequence next to the fetch itself.
  return engine::Observable::Start([state, timeout, stop] {
           const auto deadline = std::chrono::steady_clock::now() + timeout;
           while (!(state && state->isFetched.load())) {
             if (stop->load() || std::chrono::steady_clock::now() >= deadline) return true;
             std::this_thread::sleep_for(std::chrono::milliseconds(5));
           }
           return false;
         })
      .ObserveOnMainThread(world())
      .Select([this, alive](const bool& timedOut) {
        // A waiter destroyed while its wait ran has nothing left to report to.
        if (alive.expired()) return engine::Unit{};
        m_isTimeOut = timedOut;
        FirebaseManager* current = FirebaseManager::Instance();
        if (timedOut && current) current->SendEvent(kTimeoutEvent);
        if (current) current->UpdateConfigs(timedOut);
        return engine::Unit{};
      });
}

}  // namespace game
