#pragma once

#include <functional>
#include <utility>

namespace game {

/// Calling optional callbacks.
class ActionExtention {
 public:
  /// Calls `handler` with the arguments when one is attached; does nothing otherwise.
  template <typename... Params, typename... Args>
  static void SafeInvoke(const std::function<void(Params...)>& handler, Args&&... args) {
    if (handler) handler(std::forward<Args>(args)...);
  }
};

}  // namespace game
