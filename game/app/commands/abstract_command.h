#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "game/app/commands/i_command.h"

namespace game {

/// The base of every command: it holds only the Completed handlers.
///
/// Subscribing and unsubscribing may happen from any thread while another thread does the
/// same: the handler list is an immutable vector that is replaced as a whole by
/// compare-and-swap, retried until no other change slipped in between. Completion itself
/// runs on the thread that calls OnCompleted, over the list as it was at that moment.
class AbstractCommand : public ICommand, public std::enable_shared_from_this<AbstractCommand> {
 public:
  AbstractCommand();
  ~AbstractCommand() override;

  CompletedToken SubscribeCompleted(CompletedHandler handler) override;
  void UnsubscribeCompleted(CompletedToken token) override;
  void Execute() override = 0;

  /// How many handlers are subscribed now (diagnostics and tests).
  [[nodiscard]] size_t CompletedHandlerCount() const;

 protected:
  /// Calls every subscribed handler with (this command, result); does nothing when no
  /// handler is subscribed. A command owned by a shared_ptr stays alive until the last
  /// handler has returned, even when a handler drops the final reference to it.
  void OnCompleted(bool result);

 private:
  struct Entry {
    CompletedToken token;
    CompletedHandler handler;
  };
  using HandlerList = std::vector<Entry>;

  std::atomic<std::shared_ptr<const HandlerList>> m_completed;
  std::atomic<CompletedToken> m_nextToken{0};
};

}  // namespace game
