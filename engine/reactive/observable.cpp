#include "engine/reactive/observable.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// A world timer stops by itself once its owner token expires, so a subscription cancels its
// timer by dropping the token. That never calls into the world, which keeps disposal safe
// even after the world has been destroyed.
Subscription OwnTimer(std::shared_ptr<char> token) {
  return Subscription([token = std::move(token)]() mutable { token.reset(); });
}

}  // namespace

IObservable<int64_t> Observable::Timer(World& world, double seconds, bool unscaled) {
  World* w = &world;
  return IObservable<int64_t>([w, seconds, unscaled](Observer<int64_t> down) {
    auto token = std::make_shared<char>(0);
    std::weak_ptr<char> alive = token;
    w->AddTimer(
        seconds, 0, unscaled,
        [down = std::move(down), alive] {
          down.Next(0);
          if (!alive.expired()) down.Completed();  // unless the value handler disposed us
        },
        token);
    return OwnTimer(std::move(token));
  });
}

IObservable<int64_t> Observable::Interval(World& world, double period, bool unscaled) {
  World* w = &world;
  return IObservable<int64_t>([w, period, unscaled](Observer<int64_t> down) {
    if (period <= 0) {
      log::Error("Observable::Interval needs a positive period, got {}", period);
      return Subscription{};
    }
    auto token = std::make_shared<char>(0);
    auto count = std::make_shared<int64_t>(0);
    w->AddTimer(
        period, period, unscaled, [down = std::move(down), count] { down.Next((*count)++); }, token);
    return OwnTimer(std::move(token));
  });
}

IObservable<int64_t> Observable::EveryUpdate(World& world) {
  World* w = &world;
  return IObservable<int64_t>([w](Observer<int64_t> down) {
    auto token = std::make_shared<char>(0);
    // Unscaled so that a paused time scale does not stop it. A repeating timer fires at most
    // once per frame, so a tiny period means "every frame".
    w->AddTimer(
        0, 1e-6, true, [down = std::move(down), w] { down.Next(static_cast<int64_t>(w->time().frameCount)); }, token);
    return OwnTimer(std::move(token));
  });
}

}  // namespace engine
