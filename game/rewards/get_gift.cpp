#include "game/rewards/get_gift.h"

#include "engine/core/log.h"
#include "engine/di/container.h"
#include "game/app/profile/user.h"

namespace game {

void GetGift::Initialize(User& user, const SaveUserCommand::Factory& saveUserCommandFactory) {
  m_user = &user;
  m_saveUserCommand.emplace(saveUserCommandFactory);
}

void GetGift::Inject(engine::Container& container) {
  User* user = container.TryResolve<User>();
  auto* factory = container.TryResolve<SaveUserCommand::Factory>();
  if (user && factory) Initialize(*user, *factory);
}

void GetGift::Save() {
  if (!m_saveUserCommand) {
    engine::log::Error("{}: no save command; the granted gift is not saved", Type().name);
    return;
  }
  m_saveUserCommand->Create()->Execute();
}

}  // namespace game
