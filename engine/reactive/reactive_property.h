#pragma once

#include <utility>

#include "engine/core/serialize.h"
#include "engine/reactive/observable.h"
#include "engine/reactive/subject.h"
#include "engine/reactive/subscription.h"

namespace engine {

/// A value that tells its subscribers when it changes. Subscribe calls the handler at once
/// with the current value and then on every change, so a view that subscribes shows the
/// value immediately. SetValue notifies only when the new value differs (operator==);
/// SetValueAndForceNotify always does.
///
/// Copying copies the value only: subscribers stay with the original. Assigning one
/// property to another is a SetValue on the target. Serialised as the plain value.
template <typename T>
class ReactiveProperty {
 public:
  ReactiveProperty() = default;
  explicit ReactiveProperty(T initial) : m_value(std::move(initial)) {}
  ReactiveProperty(const ReactiveProperty& other) : m_value(other.m_value) {}
  ReactiveProperty& operator=(const ReactiveProperty& other) {
    if (this != &other) SetValue(other.m_value);
    return *this;
  }

  [[nodiscard]] const T& Value() const { return m_value; }
  operator const T&() const { return m_value; }  // NOLINT(google-explicit-constructor)

  void SetValue(const T& value) {
    if (m_value == value) return;
    SetValueAndForceNotify(value);
  }
  void SetValueAndForceNotify(const T& value) {
    m_value = value;
    // Subscribers are handed the stored value itself, not a copy: when one of them changes
    // the value again, the subscribers still to be called in the outer round see the newer
    // value, never a stale one, so the last thing every subscriber hears is the final value.
    m_changed.OnNext(m_value);
  }

  Subscription Subscribe(std::function<void(const T&)> onNext) const {
    if (onNext) onNext(m_value);
    return m_changed.Subscribe(std::move(onNext));
  }
  /// Only the changes, without the immediate call with the current value.
  Subscription SubscribeToChanges(std::function<void(const T&)> onNext) const {
    return m_changed.Subscribe(std::move(onNext));
  }

  /// The property as a stream (current value first, then the changes). Subscribe to it only
  /// while the property exists; subscriptions may outlive it.
  [[nodiscard]] IObservable<T> AsObservable() const {
    const ReactiveProperty* self = this;
    IObservable<T> changes = m_changed.AsObservable();
    return IObservable<T>([self, changes](Observer<T> observer) {
      observer.Next(self->m_value);
      return changes.Subscribe(std::move(observer));
    });
  }

  [[nodiscard]] size_t ObserverCount() const { return m_changed.ObserverCount(); }

 private:
  T m_value{};
  Subject<T> m_changed;
};

/// Content stores a reactive property as its plain value; reading one from content (or
/// copying it into an instantiated object) notifies like SetValue.
template <typename T>
struct Serializer<ReactiveProperty<T>> {
  static bool Read(const Json& j, ReactiveProperty<T>& out, ReadContext& ctx) {
    T value = out.Value();
    if (!Serializer<T>::Read(j, value, ctx)) return false;
    out.SetValue(value);
    return true;
  }
  static Json Write(const ReactiveProperty<T>& p) { return Serializer<T>::Write(p.Value()); }
  static void Remap(ReactiveProperty<T>& p, const CopyContext& ctx) {
    T value = p.Value();
    Serializer<T>::Remap(value, ctx);
    p.SetValue(value);
  }
};

}  // namespace engine
