#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "game/app/commands/macro_command.h"

namespace game {

/// Starts all its children at once, in the order they were added, and succeeds once every
/// child has succeeded. A failed child is logged with its class name and turns into the
/// parallel command's failure at once; the failed child stays in the list, so no success
/// can follow. Children keep running after a failure (there is no cancellation).
class ParallelCommand : public MacroCommand {
 public:
  /// Creates fresh, empty parallel commands (bound in the container).
  class Factory {
   public:
    [[nodiscard]] std::shared_ptr<ParallelCommand> Create() const;
  };

  ~ParallelCommand() override;

  void Add(std::shared_ptr<ICommand> command) override;
  void Execute() override;

  /// Children that have not succeeded yet.
  [[nodiscard]] size_t PendingCount() const { return _commands.size(); }

 private:
  void OnChildCompleted(ICommand& child, bool success);

  std::vector<std::shared_ptr<ICommand>> _commands;
  std::vector<std::pair<ICommand*, CompletedToken>> m_subscriptions;
};

}  // namespace game
