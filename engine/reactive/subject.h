#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/reactive/observable.h"
#include "engine/reactive/observer.h"
#include "engine/reactive/subscription.h"

namespace engine {

/// A hot stream that the owner pushes values into. Subscribers are called in the order they
/// subscribed. A subscriber added while a value is being delivered first hears the next
/// value; one removed while a value is being delivered is not called any more, and a
/// subscriber may dispose its own subscription from inside its callback. After OnCompleted
/// the subject is finished: values are ignored and late subscribers are told it completed.
/// Subscriptions may outlive the subject (disposing them then does nothing). Main thread only.
template <typename T>
class Subject {
 public:
  Subject() : m_state(std::make_shared<State>()) {}
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;

  void OnNext(const T& value) const {
    std::shared_ptr<State> state = m_state;  // a handler may destroy the subject
    if (state->completed) return;
    ++state->raising;
    const size_t n = state->observers.size();
    for (size_t i = 0; i < n; ++i) {
      std::shared_ptr<Entry> e = state->observers[i];
      if (e->active) e->observer.Next(value);
    }
    --state->raising;
    state->Compact();
  }
  /// For Subject<Unit>: OnNext() without an argument.
  void OnNext() const requires std::is_same_v<T, Unit> { OnNext(Unit{}); }

  void OnCompleted() const {
    std::shared_ptr<State> state = m_state;
    if (state->completed) return;
    state->completed = true;
    std::vector<std::shared_ptr<Entry>> observers = std::move(state->observers);
    state->observers.clear();
    for (auto& e : observers) {
      if (e->active) {
        e->active = false;
        e->observer.Completed();
      }
    }
  }

  Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) const {
    return Subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
  }
  Subscription Subscribe(Observer<T> observer) const { return SubscribeTo(m_state, std::move(observer)); }

  /// The subject as a stream for operators (Where, Take, …); it does not keep the subject alive.
  [[nodiscard]] IObservable<T> AsObservable() const {
    std::weak_ptr<State> weak = m_state;
    return IObservable<T>([weak](Observer<T> observer) {
      std::shared_ptr<State> state = weak.lock();
      if (!state) return Subscription{};
      return SubscribeTo(state, std::move(observer));
    });
  }

  [[nodiscard]] size_t ObserverCount() const {
    size_t n = 0;
    for (const auto& e : m_state->observers) n += e->active ? 1 : 0;
    return n;
  }
  [[nodiscard]] bool IsCompleted() const { return m_state->completed; }

 private:
  struct Entry {
    Observer<T> observer;
    bool active = true;
  };
  struct State {
    std::vector<std::shared_ptr<Entry>> observers;
    int raising = 0;
    bool completed = false;
    void Compact() {
      if (raising == 0) std::erase_if(observers, [](const auto& e) { return !e->active; });
    }
  };

  static Subscription SubscribeTo(const std::shared_ptr<State>& state, Observer<T> observer) {
    if (state->completed) {
      observer.Completed();
      return Subscription{};
    }
    auto entry = std::make_shared<Entry>(Entry{std::move(observer), true});
    state->observers.push_back(entry);
    std::weak_ptr<State> weakState = state;
    std::weak_ptr<Entry> weakEntry = entry;
    return Subscription([weakState, weakEntry] {
      std::shared_ptr<Entry> e = weakEntry.lock();
      if (!e) return;
      e->active = false;
      if (std::shared_ptr<State> s = weakState.lock()) s->Compact();
    });
  }

  std::shared_ptr<State> m_state;
};

}  // namespace engine
