/*
 * Keeps a command's completion handlers in a shared immutable list. Subscribing and unsubscribing
 * copy the list, change the copy and swap it in, while completion walks the list it loaded, so
 * handlers may subscribe or unsubscribe during the walk without disturbing it.
 */
#include "game/app/commands/abstract_command.h"

namespace game {

// Starts with an empty list, not null, because the other methods dereference what they load
// without a check.
AbstractCommand::AbstractCommand() : m_completed(std::make_shared<const HandlerList>()) {}

AbstractCommand::~AbstractCommand() = default;

ICommand::CompletedToken AbstractCommand::SubscribeCompleted(CompletedHandler handler) {
  // The token is drawn once, outside the retry loop; the first one is 1.
  const CompletedToken token = ++m_nextToken;
  std::shared_ptr<const HandlerList> current = m_completed.load();
  while (true) {
    auto combined = std::make_shared<HandlerList>(*current);
    combined->push_back(Entry{token, handler});
    // On failure `current` is refreshed with the list another thread installed, and the
    // combination is rebuilt from it so that no concurrent change is lost.
    if (m_completed.compare_exchange_weak(current, std::shared_ptr<const HandlerList>(std::move(combined)))) {
      return token;
    }
  }
}

void AbstractCommand::UnsubscribeCompleted(CompletedToken token) {
  std::shared_ptr<const HandlerList> current = m_completed.load();
  while (true) {
    auto reduced = std::make_shared<HandlerList>();
    reduced->reserve(current->size());
    for (const Entry& e : *current) {
      if (e.token != token) reduced->push_back(e);
    }
    // Nothing was removed, so the token is unknown or already gone and no swap is needed.
    if (reduced->size() == current->size()) return;
    if (m_completed.compare_exchange_weak(current, std::shared_ptr<const HandlerList>(std::move(reduced)))) return;
  }
}

size_t AbstractCommand::CompletedHandlerCount() const {
  return m_completed.load()->size();
}

void AbstractCommand::OnCompleted(bool result) {
  // Null for a command that no shared_ptr owns, such as one on the stack; its owner must then keep
  // it alive during the handlers.
  const std::shared_ptr<AbstractCommand> keepAlive = weak_from_this().lock();
  const std::shared_ptr<const HandlerList> handlers = m_completed.load();
  if (handlers->empty()) return;
  for (const Entry& e : *handlers) e.handler(*this, result);
}

}  // namespace game
