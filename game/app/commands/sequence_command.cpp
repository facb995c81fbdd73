#include "game/app/commands/sequence_command.h"

#include "engine/core/log.h"
#include "game/app/commands/command_type_name.h"

namespace game {

std::shared_ptr<SequenceCommand> SequenceCommand::Factory::Create() const {
  return std::make_shared<SequenceCommand>();
}

SequenceCommand::~SequenceCommand() {
  // A sequence dropped while a child is still running must not be called back.
  if (m_current) m_current->UnsubscribeCompleted(m_currentToken);
}

void SequenceCommand::Add(std::shared_ptr<ICommand> command) {
  if (command) _commands.push_back(std::move(command));
}

void SequenceCommand::Execute() {
  RunNext();
}

void SequenceCommand::RunNext() {
  const auto keepAlive = weak_from_this().lock();
  if (_commands.empty()) {
    OnCompleted(true);
    return;
  }
  m_current = std::move(_commands.front());
  _commands.pop_front();
  m_currentToken =
      m_current->SubscribeCompleted([this](ICommand& child, bool success) { OnChildCompleted(child, success); });
  // Keep a reference of our own: when the child completes synchronously, m_current is
  // already the next child by the time its Execute returns here.
  const std::shared_ptr<ICommand> child = m_current;
  child->Execute();
}

void SequenceCommand::OnChildCompleted(ICommand& child, bool success) {
  if (&child != m_current.get()) return;
  const auto keepAlive = weak_from_this().lock();
  const std::shared_ptr<ICommand> finished = std::move(m_current);
  finished->UnsubscribeCompleted(m_currentToken);
  if (success) {
    RunNext();
    return;
  }
  engine::log::Error("Error on execute command {0}. Sequence command failed.", CommandTypeName(*finished));
  OnCompleted(false);
}

}  // namespace game
