#pragma once

#include <cstdint>
#include <functional>

namespace game {

/// An asynchronous piece of work: created by its factory, executed once by its creator
/// (which subscribes to Completed first), and reporting its end exactly once through the
/// Completed handlers with a success flag. Failures are values, never exceptions.
class ICommand {
 public:
  /// Receives the command that completed and whether it succeeded.
  using CompletedHandler = std::function<void(ICommand& command, bool success)>;
  /// Identifies one subscription for UnsubscribeCompleted.
  using CompletedToken = uint64_t;

  ICommand() = default;
  ICommand(const ICommand&) = delete;
  ICommand& operator=(const ICommand&) = delete;
  virtual ~ICommand() = default;

  virtual CompletedToken SubscribeCompleted(CompletedHandler handler) = 0;
  /// Unknown or already removed tokens are ignored.
  virtual void UnsubscribeCompleted(CompletedToken token) = 0;
  virtual void Execute() = 0;
};

}  // namespace game
