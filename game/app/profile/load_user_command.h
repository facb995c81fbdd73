#pragma once

#include <memory>

#include "engine/reactive/subscription.h"
#include "game/app/commands/abstract_command.h"
#include "game/app/profile/create_new_user_command.h"
#include "game/app/profile/user.h"

namespace engine {
class Container;
}

namespace game {

class IStorage;
class User;

/// Fills the profile at start-up: loads the stored "User" document when there is one,
/// otherwise creates and saves a new profile first and then loads it. Completes with the
/// load's result. A stored document that cannot be read fails the command, leaves the
/// profile in memory as it was and marks the stored document unreadable, so that nothing
/// saves over it until RecoverUnreadableProfileCommand has copied it aside.
class LoadUserCommand : public AbstractCommand {
 public:
  static constexpr const char* USER_KEY = kUserKey;

  class Factory {
   public:
    Factory(IStorage& storage, User& user, const CreateNewUserCommand::Factory& createNewUserFactory)
        : m_storage(storage), m_user(user), m_createNewUserFactory(createNewUserFactory) {}
    /// Takes IStorage, User and CreateNewUserCommand::Factory from the container.
    explicit Factory(engine::Container& container);
    [[nodiscard]] std::shared_ptr<LoadUserCommand> Create() const;

   private:
    IStorage& m_storage;
    User& m_user;
    const CreateNewUserCommand::Factory& m_createNewUserFactory;
  };

  LoadUserCommand(IStorage& storage, User& user, const CreateNewUserCommand::Factory& createNewUserFactory)
      : m_storage(storage), m_user(user), m_createNewUserFactory(createNewUserFactory) {}
  ~LoadUserCommand() override;

  void Execute() override;

 private:
  void LoadUser();
  void CreateUser();

  IStorage& m_storage;
  User& m_user;
  const CreateNewUserCommand::Factory& m_createNewUserFactory;
  std::shared_ptr<CreateNewUserCommand> m_create;
  CompletedToken m_createToken = 0;
  engine::Subscription m_hasProperty;
  engine::Subscription m_load;
};

}  // namespace game
