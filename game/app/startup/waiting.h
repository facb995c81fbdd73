#pragma once

#include "engine/core/component.h"
#include "engine/reactive/observable.h"

namespace game {

/// A condition that start-up waits for before the feature loaders run (remote
/// configuration fetched, privacy consent given, …). The loading controller asks each
/// waiter in turn for its stream and moves on to the next one when it produces its value;
/// a waiter that never produces one holds start-up at that point, so every real waiter
/// ends on a time-out of its own.
class Waiting : public engine::Component {
 public:
  /// The type under which content refers to any waiter; it is not registered, since a
  /// waiter is always one of its concrete kinds.
  static const engine::ComponentType& StaticType();

  /// A fresh stream that produces one value (and completes) when the wait is over.
  [[nodiscard]] virtual engine::IObservable<engine::Unit> Create() = 0;
};

}  // namespace game
