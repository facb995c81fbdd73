#pragma once

#include <memory>

#include "game/app/commands/abstract_command.h"

namespace engine {
class Container;
}

namespace game {

class IStorage;
class User;
class UserModel;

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
  /// Saves the new profile first and makes it the profile in memory only once it is
  /// stored, so that a failed save leaves memory and storage as they were.
  void Execute() override;

  /// The new profile's data object.
  [[nodiscard]] static std::unique_ptr<UserModel> NewModel();

 private:
  IStorage& m_storage;
  User& m_user;
};

}  // namespace game
