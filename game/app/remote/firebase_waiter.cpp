#include "game/app/remote/firebase_waiter.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/app/remote/firebase_manager.h"

namespace game {

DEFUSE_COMPONENT_TYPE(FirebaseWaiter)

engine::IObservable<engine::Unit> FirebaseWaiter::Create() {
  FirebaseManager* manager = FirebaseManager::Instance();
  std::shared_ptr<const FirebaseManager::FetchState> state = manager ? manager->SharedFetchState() : nullptr;
  if (!manager) engine::log::Warning("FirebaseWaiter: no FirebaseManager; waiting out the time-out");
  engine::World* w = &world();
  const double deadline = w->time().realtimeSinceStartup + std::max(static_cast<double>(m_timeout), 0.0);
  std::weak_ptr<char> alive = Life().Watch();
  const engine::IObservable<int64_t> frames = engine::Observable::EveryUpdate(*w);

  // The fetch runs on its own thread and only raises a flag; the wait looks at the flag once
  // a frame and measures its time-out on the world's real-time clock, which is the wall
  // clock in the window and follows the frames in headless runs, so a scripted start-up
  // passes the time-out exactly when its frames say so.
  return engine::IObservable<engine::Unit>(
      [this, frames, state, w, deadline, alive](const engine::Observer<engine::Unit>& down) {
        auto subscription = std::make_shared<engine::Subscription>();
        auto done = std::make_shared<bool>(false);
        *subscription = frames.Subscribe([this, state, w, deadline, alive, down, subscription, done](const int64_t&) {
          if (*done) return;
          const bool fetched = state && state->isFetched.load();
          const bool timedOut = !fetched && w->time().realtimeSinceStartup >= deadline;
          if (!fetched && !timedOut) return;
          *done = true;
          subscription->Dispose();
          // A waiter destroyed while its wait ran has nothing left to report to.
          if (!alive.expired()) {
            m_isTimeOut = timedOut;
            FirebaseManager* current = FirebaseManager::Instance();
            if (timedOut && current) current->SendEvent(kTimeoutEvent);
            if (current) current->UpdateConfigs(timedOut);
          }
          down.Next(engine::Unit{});
          down.Completed();
        });
        return engine::Subscription([subscription, done] {
          *done = true;
          subscription->Dispose();
        });
      });
}

}  // namespace game
