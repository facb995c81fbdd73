#pragma once

#include <memory>
#include <string>

#include "game/app/commands/abstract_command.h"

namespace engine {
class Container;
}

namespace game {

class IStorage;
class User;

/// The way out after LoadUserCommand found a stored "User" document it could not read: in
/// one stored transaction the unreadable text is copied byte for byte to a side key
/// (UnreadableCopies: "User.unreadable", or "User.unreadable.1", ".2", … when earlier copies
/// hold other texts), which nothing ever deletes or overwrites, and a new profile is saved
/// over the old document. Either both land or neither: on failure the stored document, the
/// profile in memory and the unreadable mark stay as they were, and the command may simply
/// run again. Completes with false, changing nothing, when the stored profile is not known
/// to be unreadable or the transaction fails.
class RecoverUnreadableProfileCommand : public AbstractCommand {
 public:
  static constexpr const char* kSideKey = "User.unreadable";

  class Factory {
   public:
    Factory(IStorage& storage, User& user) : m_storage(storage), m_user(user) {}
    /// Takes IStorage and User from the container.
    explicit Factory(engine::Container& container);
    [[nodiscard]] std::shared_ptr<RecoverUnreadableProfileCommand> Create() const;

   private:
    IStorage& m_storage;
    User& m_user;
  };

  RecoverUnreadableProfileCommand(IStorage& storage, User& user) : m_storage(storage), m_user(user) {}

  void Execute() override;

  /// The key the unreadable text was copied to (empty until the recovery succeeded, or when
  /// nothing was stored).
  [[nodiscard]] const std::string& copiedTo() const { return m_copiedTo; }

 private:
  IStorage& m_storage;
  User& m_user;
  std::string m_copiedTo;
};

}  // namespace game
