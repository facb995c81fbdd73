#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/core/event.h"
#include "engine/reactive/subscription.h"

namespace engine {

/// Typed messages between features that do not know each other. A signal is any type S;
/// it must be declared before it is used, which catches a listener and a sender that
/// disagree on the type: subscribing to or firing an undeclared signal logs an error and
/// does nothing. Handlers run synchronously, in subscription order; one added while a signal
/// is being delivered first hears the next one. Main thread only.
class SignalBus {
 public:
  SignalBus() = default;
  SignalBus(const SignalBus&) = delete;
  SignalBus& operator=(const SignalBus&) = delete;
  ~SignalBus();

  /// Declaring the same signal again does nothing.
  template <typename S>
  void Declare() {
    auto& slot = m_slots[std::type_index(typeid(S))];
    if (!slot) slot = std::make_unique<Slot<S>>();
  }
  template <typename S>
  [[nodiscard]] bool IsDeclared() const {
    return m_slots.contains(std::type_index(typeid(S)));
  }

  /// The handler hears every S fired until the subscription is disposed.
  template <typename S>
  Subscription Subscribe(std::function<void(const S&)> handler) {
    Slot<S>* slot = Find<S>("subscribe to");
    if (!slot) return Subscription{};
    const EventToken token = slot->event.Add(std::move(handler));
    return MakeSubscription(std::type_index(typeid(S)), token);
  }
  /// Owner-keyed form: a second subscription by the same owner replaces the first, so an
  /// owner is subscribed at most once; Unsubscribe<S>(owner) removes it.
  template <typename S>
  void Subscribe(const void* owner, std::function<void(const S&)> handler) {
    if (Slot<S>* slot = Find<S>("subscribe to")) slot->event.AddUnique(owner, std::move(handler));
  }
  template <typename S>
  void Unsubscribe(const void* owner) {
    if (Slot<S>* slot = Find<S>("unsubscribe from")) slot->event.RemoveOwner(owner);
  }

  template <typename S>
  void Fire(const S& signal) {
    if (Slot<S>* slot = Find<S>("fire")) slot->event.Invoke(signal);
  }

  template <typename S>
  [[nodiscard]] size_t SubscriberCount() const {
    auto it = m_slots.find(std::type_index(typeid(S)));
    return it == m_slots.end() ? 0 : static_cast<const Slot<S>&>(*it->second).event.Count();
  }

 private:
  struct SlotBase {
    virtual ~SlotBase() = default;
    virtual void Remove(EventToken token) = 0;
  };
  template <typename S>
  struct Slot : SlotBase {
    Event<const S&> event;
    void Remove(EventToken token) override { event.Remove(token); }
  };

  template <typename S>
  Slot<S>* Find(std::string_view action) {
    auto it = m_slots.find(std::type_index(typeid(S)));
    if (it == m_slots.end()) {
      ReportUndeclared(std::type_index(typeid(S)), action);
      return nullptr;
    }
    return static_cast<Slot<S>*>(it->second.get());
  }
  static void ReportUndeclared(std::type_index type, std::string_view action);
  Subscription MakeSubscription(std::type_index type, EventToken token);

  std::unordered_map<std::type_index, std::unique_ptr<SlotBase>> m_slots;
  // Subscriptions watch this so that disposing one after the bus is gone does nothing.
  std::shared_ptr<SignalBus*> m_self = std::make_shared<SignalBus*>(this);
};

}  // namespace engine
