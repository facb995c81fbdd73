#pragma once

#include <memory>

#include "game/app/commands/abstract_command.h"

namespace engine {
class Container;
}

namespace game {

class IStorage;
class User;

/// Saves the profile under "User" and completes at once with whether the store committed
/// it. It holds no state, so a holder creates one and executes it as often as it needs.
/// While the stored document is known to be unreadable and has not been recovered, it
/// refuses (logs an error and completes with false): saving would destroy the only copy.
class SaveUserCommand : public AbstractCommand {
 public:
  class Factory {
   public:
    Factory(IStorage& storage, User& user) : m_storage(storage), m_user(user) {}
    /// Takes IStorage and User from the container.
    explicit Factory(engine::Container& container);
    [[nodiscard]] std::shared_ptr<SaveUserCommand> Create() const;

   private:
    IStorage& m_storage;
    User& m_user;
  };

  SaveUserCommand(IStorage& storage, User& user) : m_storage(storage), m_user(user) {}
  void Execute() override;
  /// The same save, answering at once: true when the store committed the profile.
  [[nodiscard]] bool Save();

 private:
  IStorage& m_storage;
  User& m_user;
};

}  // namespace game
