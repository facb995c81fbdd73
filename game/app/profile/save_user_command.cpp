/*
 * Writes the user in memory to storage under kUserKey. Execute only passes Save's answer to
 * OnCompleted, so both ways in meet the same refusal.
 */
#include "game/app/profile/save_user_command.h"

#include "engine/core/log.h"
#include "engine/di/container.h"
#include "game/app/profile/i_storage.h"
#include "game/app/profile/user.h"

namespace game {

SaveUserCommand::Factory::Factory(engine::Container& container)
    : Factory(container.Resolve<IStorage>(), container.Resolve<User>()) {}

std::shared_ptr<SaveUserCommand> SaveUserCommand::Factory::Create() const {
  return std::make_shared<SaveUserCommand>(m_storage, m_user);
}

void SaveUserCommand::Execute() {
  OnCompleted(Save());
}

bool SaveUserCommand::Save() {
  // Asked on every call, so a command refused once can save later, after a recovery has cleared
  // the mark.
  if (m_user.IsStoredProfileUnreadable()) {
    engine::log::Error("Profile not saved: the stored \"{0}\" document is unreadable and has not been recovered.",
                       kUserKey);
    return false;
  }
  return m_storage.Save(m_user, kUserKey);
}

}  // namespace game
