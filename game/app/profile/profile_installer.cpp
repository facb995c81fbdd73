/*
 * Registers the profile's storage, its user and the factories of its four commands in the given
 * container as single shared instances.
 */
#include "game/app/profile/profile_installer.h"

#include "engine/di/container.h"
#include "game/app/profile/load_user_command.h"
#include "game/app/profile/player_prefs_storage.h"
#include "game/app/profile/recover_unreadable_profile_command.h"
#include "game/app/profile/save_user_command.h"
#include "game/app/profile/user.h"

namespace game {

void ProfileInstaller::InstallBindings(engine::Container& container) {
  // Consumers resolve IStorage, so this line alone decides which storage the command factories
  // receive.
  container.BindSingle<IStorage, PlayerPrefsStorage>();
  container.BindSingle<User>();
  container.BindSingle<CreateNewUserCommand::Factory>();
  container.BindSingle<LoadUserCommand::Factory>();
  container.BindSingle<SaveUserCommand::Factory>();
  container.BindSingle<RecoverUnreadableProfileCommand::Factory>();
}

}  // namespace game
