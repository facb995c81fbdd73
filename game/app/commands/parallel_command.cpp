#include "game/app/commands/parallel_command.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/app/commands/command_type_name.h"

namespace game {

std::shared_ptr<ParallelCommand> ParallelCommand::Factory::Create() const {
  return std::make_shared<ParallelCommand>();
}

ParallelCommand::~ParallelCommand() {
  // Children still running must not call back into a dropped parallel command; they are
  // alive here because _commands still holds every child that has not succeeded.
  for (const auto& [child, token] : m_subscriptions) child->UnsubscribeCompleted(token);
}

void ParallelCommand::Add(std::shared_ptr<ICommand> command) {
  if (command) _commands.push_back(std::move(command));
}

void ParallelCommand::Execute() {
  const auto keepAlive = weak_from_this().lock();
  if (_commands.empty()) {
    OnCompleted(true);
    return;
  }
  // Children that complete synchronously leave _commands while we are still starting the
  // others, so iterate over the list as it was before the first one started.
  const std::vector<std::shared_ptr<ICommand>> snapshot = _commands;
  for (const auto& child : snapshot) {
    const CompletedToken token =
        child->SubscribeCompleted([this](ICommand& c, bool success) { OnChildCompleted(c, success); });
    m_subscriptions.emplace_back(child.get(), token);
    child->Execute();
  }
}

void ParallelCommand::OnChildCompleted(ICommand& child, bool success) {
  const auto keepAlive = weak_from_this().lock();
  const auto sub =
      std::find_if(m_subscriptions.begin(), m_subscriptions.end(), [&](const auto& s) { return s.first == &child; });
  if (sub == m_subscriptions.end()) return;
  child.UnsubscribeCompleted(sub->second);
  m_subscriptions.erase(sub);
  if (!success) {
    engine::log::Error("Error on execute command {0}. Parallel command failed.", CommandTypeName(child));
    OnCompleted(false);
    return;
  }
  const auto it = std::find_if(_commands.begin(), _commands.end(), [&](const auto& c) { return c.get() == &child; });
  if (it == _commands.end()) return;
  // The child is inside its own OnCompleted; keep it alive until that returns.
  const std::shared_ptr<ICommand> finished = *it;
  _commands.erase(it);
  if (_commands.empty()) OnCompleted(true);
}

}  // namespace game
