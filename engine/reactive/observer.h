#pragma once

#include <functional>

namespace engine {

/// The value of a stream that carries no data (a click, a tick).
struct Unit {
  friend bool operator==(Unit, Unit) { return true; }
};

/// The two callbacks a stream delivers to; either may be empty.
template <typename T>
struct Observer {
  std::function<void(const T&)> onNext;
  std::function<void()> onCompleted;

  void Next(const T& value) const {
    if (onNext) onNext(value);
  }
  void Completed() const {
    if (onCompleted) onCompleted();
  }
};

}  // namespace engine
