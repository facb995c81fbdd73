#include "game/app/remote/firebase_waiter.h"

#include <algorithm>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/app/remote/firebase_manager.h"

namespace game {

DEFUSE_COMPONENT_TYPE(FirebaseWaiter)

void FirebaseWaiter::Inject(engine::Container& container) {
  m_manager = container.Lookup<FirebaseManager>();
}

engine::IObservable<engine::Unit> FirebaseWaiter::Create() {
  FirebaseManager* manager = m_manager.get();
  std::shared_ptr<const FirebaseManager::FetchState> state = manager ? manager->SharedFetchState() : nullptr;
  if (!manager) engine::log::Warning("FirebaseWaiter: no FirebaseManager; waiting out the time-out");
  engine::World* w = &world();
  const double deadline = w->time().realtimeSinceStartup + std::max(static_cast<double>(m_timeout), 0.0);
  std::weak_ptr<char> alive = Life().Watch();

  // The fetch runs on its own thread and only raises a flag; the wait looks at the flag once
  // a frame and measures its time-out on the world's real-time clock, which is the wall
  // clock in the window and follows the frames in headless runs, so a scripted start-up
  // passes the time-out exactly when its frames say so. Each frame's look gives nothing while
  // the wait goes on, else whether it ended by the time-out; the report uses that answer
  // rather than reading the flag again, which the fetch may have raised in between.
  return engine::Observable::EveryUpdate(*w)
      .Select([state, w, deadline](const int64_t&) -> std::optional<bool> {
        if (state && state->isFetched.load()) return false;
        if (w->time().realtimeSinceStartup >= deadline) return true;
        return std::nullopt;
      })
      .Where([](const std::optional<bool>& timedOut) { return timedOut.has_value(); })
      .First()
      .Select([this, alive](const std::optional<bool>& timedOut) {
        // A waiter destroyed while its wait ran has nothing left to report to.
        if (alive.expired()) return engine::Unit{};
        m_isTimeOut = *timedOut;
        FirebaseManager* current = m_manager.get();
        if (m_isTimeOut && current) current->SendEvent(kTimeoutEvent);
        if (current) current->UpdateConfigs(m_isTimeOut);
        return engine::Unit{};
      });
}

}  // namespace game
