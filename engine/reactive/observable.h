#pragma once
// One-shot and timed streams, a deliberately small subset of reactive extensions:
//
//   m_waiter = Observable::Interval(world, 1.0).Subscribe([this](int64_t) { Refresh(); });
//   m_fetch = Observable::Start([url] { return Download(url); })
//                 .ObserveOnMainThread(world)
//                 .Subscribe([this](const std::string& body) { Apply(body); });
//
// IObservable<T> is a cold stream: each Subscribe starts its own run (its own timer, its own
// background job). The returned Subscription stops that run; dropping it disposes at once,
// which is why Subscribe must not be ignored. Everything but Observable::Start's job runs on
// the main thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/reactive/observer.h"
#include "engine/reactive/subscription.h"

namespace engine {

class World;

namespace detail {
class MainThreadChannel;
std::shared_ptr<MainThreadChannel> MainThreadChannelOf(World& world);
void PostToMainThread(MainThreadChannel& channel, std::function<void()> fn);
void RunInBackground(std::function<void()> job);
}  // namespace detail

template <typename T>
class IObservable {
 public:
  using SubscribeFn = std::function<Subscription(Observer<T>)>;

  /// A stream that never emits nor completes.
  IObservable() = default;
  explicit IObservable(SubscribeFn subscribe) : m_subscribe(std::move(subscribe)) {}

  Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) const {
    return Subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
  }
  Subscription Subscribe(Observer<T> observer) const {
    if (!m_subscribe) return Subscription{};
    return m_subscribe(std::move(observer));
  }

  /// Values for which `predicate` holds.
  [[nodiscard]] IObservable<T> Where(std::function<bool(const T&)> predicate) const {
    SubscribeFn source = m_subscribe;
    return IObservable<T>([source, predicate](Observer<T> down) {
      if (!source) return Subscription{};
      return source(Observer<T>{[predicate, next = down.onNext](const T& v) {
                                  if (predicate(v) && next) next(v);
                                },
                                down.onCompleted});
    });
  }

  /// Each value mapped through `fn`.
  template <typename F, typename U = std::decay_t<std::invoke_result_t<F, const T&>>>
  [[nodiscard]] IObservable<U> Select(F fn) const {
    SubscribeFn source = m_subscribe;
    return IObservable<U>([source, fn](Observer<U> down) {
      if (!source) return Subscription{};
      return source(Observer<T>{[fn, next = down.onNext](const T& v) {
                                  if (next) next(fn(v));
                                },
                                down.onCompleted});
    });
  }

  /// The first `count` values, then completion; the source is disposed as soon as the last
  /// one has been delivered.
  [[nodiscard]] IObservable<T> Take(int count) const {
    SubscribeFn source = m_subscribe;
    return IObservable<T>([source, count](Observer<T> down) {
      if (count <= 0 || !source) {
        down.Completed();
        return Subscription{};
      }
      struct State {
        Observer<T> down;
        int left = 0;
        bool done = false;
        Subscription upstream;
      };
      auto state = std::make_shared<State>();
      state->down = std::move(down);
      state->left = count;
      std::weak_ptr<State> weak = state;
      Subscription upstream = source(Observer<T>{[weak](const T& v) {
                                                   std::shared_ptr<State> s = weak.lock();
                                                   if (!s || s->done) return;
                                                   const bool last = --s->left == 0;
                                                   if (last) s->done = true;
                                                   s->down.Next(v);
                                                   if (last) {
                                                     s->down.Completed();
                                                     s->upstream.Dispose();
                                                   }
                                                 },
                                                 [weak] {
                                                   std::shared_ptr<State> s = weak.lock();
                                                   if (!s || s->done) return;
                                                   s->done = true;
                                                   s->down.Completed();
                                                 }});
      // A source that emits while being subscribed (Return) may already have finished us.
      if (state->done) {
        upstream.Dispose();
      } else {
        state->upstream = std::move(upstream);
      }
      return Subscription([state] {
        state->done = true;
        state->upstream.Dispose();
      });
    });
  }

  /// The first value, then completion.
  [[nodiscard]] IObservable<T> First() const { return Take(1); }

  /// Delivers values and completion on the main thread, at the start of the frame after
  /// they were produced (through World::Post). Disposing on the main thread stops every
  /// delivery not yet made, even one already queued. The world is captured here, on the
  /// main thread; deliveries produced after the world is gone are dropped.
  [[nodiscard]] IObservable<T> ObserveOnMainThread(World& world) const {
    SubscribeFn source = m_subscribe;
    std::shared_ptr<detail::MainThreadChannel> channel = detail::MainThreadChannelOf(world);
    return IObservable<T>([source, channel](Observer<T> down) {
      if (!source) return Subscription{};
      struct State {
        Observer<T> down;
        bool disposed = false;  // read and written on the main thread only
      };
      auto state = std::make_shared<State>();
      state->down = std::move(down);
      Subscription upstream = source(Observer<T>{[channel, state](const T& v) {
                                                   detail::PostToMainThread(*channel, [state, v] {
                                                     if (!state->disposed) state->down.Next(v);
                                                   });
                                                 },
                                                 [channel, state] {
                                                   detail::PostToMainThread(*channel, [state] {
                                                     if (!state->disposed) state->down.Completed();
                                                   });
                                                 }});
      auto held = std::make_shared<Subscription>(std::move(upstream));
      return Subscription([state, held] {
        state->disposed = true;
        held->Dispose();
      });
    });
  }

 private:
  SubscribeFn m_subscribe;
};

/// Factories of streams. Timed ones run on the world's timers (delivered in the frame's
/// timer step, after Update) and stop when their subscription is disposed.
struct Observable {
  /// Emits 0 once after `seconds`, then completes.
  static IObservable<int64_t> Timer(World& world, double seconds, bool unscaled = false);
  /// Emits 0, 1, 2, … every `period` seconds (the first after one period). A frame longer
  /// than several periods yields one value, not a burst. A period of 0 or less is an error.
  static IObservable<int64_t> Interval(World& world, double period, bool unscaled = false);
  /// Emits the frame count once per frame, from the frame it is subscribed in (timer step).
  static IObservable<int64_t> EveryUpdate(World& world);

  /// Emits `value` and completes, synchronously, on every subscription.
  template <typename T>
  static IObservable<std::decay_t<T>> Return(T&& value) {
    using V = std::decay_t<T>;
    return IObservable<V>([value = V(std::forward<T>(value))](Observer<V> down) {
      down.Next(value);
      down.Completed();
      return Subscription{};
    });
  }

  /// Runs `fn` on a background thread per subscription and emits its result (Unit for a
  /// function returning void), then completes, on that background thread: follow with
  /// ObserveOnMainThread before touching the world. Disposing does not interrupt `fn`;
  /// it only stops the result from being delivered.
  template <typename F, typename R = std::invoke_result_t<F>>
  static auto Start(F fn) {
    using V = std::conditional_t<std::is_void_v<R>, Unit, R>;
    return IObservable<V>([fn](Observer<V> down) {
      auto cancelled = std::make_shared<std::atomic<bool>>(false);
      detail::RunInBackground([fn, down, cancelled] {
        if constexpr (std::is_void_v<R>) {
          fn();
          if (!cancelled->load()) down.Next(Unit{});
        } else {
          V result = fn();
          if (!cancelled->load()) down.Next(result);
        }
        if (!cancelled->load()) down.Completed();
      });
      return Subscription([cancelled] { cancelled->store(true); });
    });
  }
};

}  // namespace engine
