#pragma once

#include <memory>

#include "game/app/commands/abstract_command.h"

namespace engine {
class Container;
}

namespace game {

class IStorage;
class User;

/// Starts a new profile: "Coins" 0 and "Crystals" 0, id "TestUserId"; it becomes the
/// profile in memory and is saved under "User". Like every save, it refuses while the
/// stored document is unreadable and not yet recovered.
class CreateNewUserCommand : public AbstractCommand {
 public:
  static constexpr const char* kNewUserId = "TestUserId";

  class Factory {
   public:
    Factory(IStorage& storage, User& user) : m_storage(storage), m_user(user) {}
    /// Takes IStorage and User from the container.
    explicit Factory(engine::Container& container);
    [[nodiscard]] std::shared_ptr<CreateNewUserCommand> Create() const;

   private:
    IStorage& m_storage;
    User& m_user;
  };

  CreateNewUserCommand(IStorage& storage, User& user) : m_storage(storage), m_user(user) {}
  void Execute() override;

 private:
  IStorage& m_storage;
  User& m_user;
};

}  // namespace game
