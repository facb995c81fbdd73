#pragma once
// Commands and a log recorder shared by the command tests.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/app/commands/abstract_command.h"

namespace game::testing {

/// Completes inside Execute with a fixed result, or (when `synchronous` is false) waits
/// for Finish. `onExecute` runs first thing in Execute, before any completion.
class ScriptedCommand : public AbstractCommand {
 public:
  explicit ScriptedCommand(bool result = true, bool synchronous = true)
      : m_result(result), m_synchronous(synchronous) {}

  void Execute() override {
    ++executions;
    if (onExecute) onExecute();
    if (m_synchronous) OnCompleted(m_result);
  }
  void Finish() { OnCompleted(m_result); }
  void Complete(bool result) { OnCompleted(result); }

  int executions = 0;
  std::function<void()> onExecute;

 private:
  bool m_result;
  bool m_synchronous;
};

/// Records every completion a command reports.
struct CompletionRecorder {
  std::vector<bool> results;
  void Watch(ICommand& command) {
    command.SubscribeCompleted([this](ICommand&, bool success) { results.push_back(success); });
  }
};

}  // namespace game::testing
