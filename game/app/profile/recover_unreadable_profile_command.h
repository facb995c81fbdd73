#pragma once

#include <memory>
#include <string>

#include "game/app/commands/abstract_command.h"
#include "game/app/profile/create_new_user_command.h"

namespace engine {
class Container;
}

namespace game {

class IStorage;
class User;

/// The way out after LoadUserCommand found a stored "User" document it could not read:
/// first the unreadable text is copied byte for byte to a side key ("User.unreadable", or
/// "User.unreadable.1", ".2", … when earlier copies hold those), which nothing ever
/// deletes or overwrites; only once that copy has been read back intact is a new profile
/// created (CreateNewUserCommand) over the old document. Completes with false, changing
/// nothing, when the stored profile is not known to be unreadable or the copy fails.
class RecoverUnreadableProfileCommand : public AbstractCommand {
 public:
  static constexpr const char* kSideKey = "User.unreadable";

  class Factory {
   public:
    Factory(IStorage& storage, User& user, const CreateNewUserCommand::Factory& createNewUserFactory)
        : m_storage(storage), m_user(user), m_createNewUserFactory(createNewUserFactory) {}
    /// Takes IStorage, User and CreateNewUserCommand::Factory from the container.
    explicit Factory(engine::Container& container);
    [[nodiscard]] std::shared_ptr<RecoverUnreadableProfileCommand> Create() const;

   private:
    IStorage& m_storage;
    User& m_user;
    const CreateNewUserCommand::Factory& m_createNewUserFactory;
  };

  RecoverUnreadableProfileCommand(IStorage& storage, User& user,
                                  const CreateNewUserCommand::Factory& createNewUserFactory)
      : m_storage(storage), m_user(user), m_createNewUserFactory(createNewUserFactory) {}
  ~RecoverUnreadableProfileCommand() override;

  void Execute() override;

  /// The key the unreadable text was copied to (empty until then).
  [[nodiscard]] const std::string& copiedTo() const { return m_copiedTo; }

 private:
  bool CopyAside();

  IStorage& m_storage;
  User& m_user;
  const CreateNewUserCommand::Factory& m_createNewUserFactory;
  std::shared_ptr<CreateNewUserCommand> m_create;
  CompletedToken m_createToken = 0;
  std::string m_copiedTo;
};

}  // namespace game
