/*
 * Replaces an unreadable stored profile with a new one while keeping the old text. The new model
 * is built first, the copy and the save then run inside one WriteTogether call, and the User in
 * memory changes only after that call and both steps have succeeded.
 */
#include "game/app/profile/recover_unreadable_profile_command.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/di/container.h"
#include "game/app/profile/create_new_user_command.h"
#include "game/app/profile/i_storage.h"
#include "game/app/profile/unreadable_copies.h"
#include "game/app/profile/user.h"

namespace game {

RecoverUnreadableProfileCommand::Factory::Factory(engine::Container& container)
    : Factory(container.Resolve<IStorage>(), container.Resolve<User>()) {}

std::shared_ptr<RecoverUnreadableProfileCommand> RecoverUnreadableProfileCommand::Factory::Create() const {
  return std::make_shared<RecoverUnreadableProfileCommand>(m_storage, m_user);
}

void RecoverUnreadableProfileCommand::Execute() {
  // Keeps the command alive until Execute returns, even if completing it drops the last outside
  // reference. For a command no shared_ptr owns, lock() gives an empty pointer instead of
  // throwing.
  const auto keepAlive = weak_from_this().lock();
  if (!m_user.IsStoredProfileUnreadable()) {
    engine::log::Error("Profile recovery refused: the stored \"{0}\" document is not known to be unreadable.",
                       kUserKey);
    OnCompleted(false);
    return;
  }
  std::unique_ptr<UserModel> model = CreateNewUserCommand::NewModel();
  std::optional<std::string> copiedTo;
  bool saved = false;
  const bool stored = m_storage.WriteTogether([&] {
    copiedTo = UnreadableCopies::Keep(m_storage, kUserKey);
    // The copy has to come first, since this write replaces the text under the same key.
    if (copiedTo) saved = m_storage.WriteText(kUserKey, DumpStored(model->ToJson()));
  });
  if (!stored || !copiedTo || !saved) {
    // The transaction was undone whole: the unreadable document is still the stored one.
    engine::log::Error("Profile recovery failed: nothing was changed; the unreadable \"{0}\" document stays as it was.",
                       kUserKey);
    OnCompleted(false);
    return;
  }
  m_copiedTo = *copiedTo;
  // Cleared only now: with the mark gone SaveUserCommand writes again, which after a failed
  // recovery would overwrite the unreadable text.
  m_user.ClearStoredProfileUnreadable();
  m_user.SetUserModel(std::move(model));
  OnCompleted(true);
}

}  // namespace game
