#pragma once

#include <deque>
#include <memory>

#include "game/app/commands/macro_command.h"

namespace game {

/// Runs its children one after another in the order they were added. The first child that
/// fails ends the sequence with a failure (logged with the child's class name); the
/// children still queued are never executed. A child may complete inside its own Execute,
/// in which case the sequence carries on within the same call, so a sequence of such
/// children has completed before the outer Execute returns.
class SequenceCommand : public MacroCommand {
 public:
  /// Creates fresh, empty sequences (bound in the container).
  class Factory {
   public:
    [[nodiscard]] std::shared_ptr<SequenceCommand> Create() const;
  };

  ~SequenceCommand() override;

  void Add(std::shared_ptr<ICommand> command) override;
  void Execute() override;

  /// Children not yet started.
  [[nodiscard]] size_t PendingCount() const { return _commands.size(); }

 private:
  void RunNext();
  void OnChildCompleted(ICommand& child, bool success);

  std::deque<std::shared_ptr<ICommand>> _commands;
  std::shared_ptr<ICommand> m_current;
  CompletedToken m_currentToken = 0;
};

}  // namespace game
