/*
 * Gives gift handlers their profile and their save-command factory, and saves a grant through a
 * command created anew on each call.
 */
#include "game/rewards/get_gift.h"

#include "engine/core/check.h"
#include "engine/di/container.h"
#include "game/app/profile/user.h"

namespace game {

void GetGift::Initialize(User& user, const SaveUserCommand::Factory& saveUserCommandFactory) {
  m_user = &user;
  m_saveUserCommand.emplace(saveUserCommandFactory);
}

void GetGift::Inject(engine::Container& container) {
  // Optional: a handler set up by hand gets both through Initialize.
  User* user = container.Optional<User>();
  auto* factory = container.Optional<SaveUserCommand::Factory>();
  // Both or neither: when the container lacks one of them, whatever an earlier Initialize set
  // stays in place.
  if (user && factory) Initialize(*user, *factory);
}

void GetGift::Save() {
  DEFUSE_CHECK(m_saveUserCommand, "{}: no save command; the granted gift is not saved", Type().name);
  m_saveUserCommand->Create()->Execute();
}

}  // namespace game
