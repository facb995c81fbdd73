#include "game/app/profile/load_user_command.h"

#include "engine/di/container.h"
#include "game/app/profile/i_storage.h"

namespace game {

LoadUserCommand::Factory::Factory(engine::Container& container)
    : Factory(container.Resolve<IStorage>(), container.Resolve<User>(),
              container.Resolve<CreateNewUserCommand::Factory>()) {}

std::shared_ptr<LoadUserCommand> LoadUserCommand::Factory::Create() const {
  return std::make_shared<LoadUserCommand>(m_storage, m_user, m_createNewUserFactory);
}

LoadUserCommand::~LoadUserCommand() {
  if (m_create) m_create->UnsubscribeCompleted(m_createToken);
}

void LoadUserCommand::Execute() {
  // The storage may answer inside Subscribe, and our creator may drop us on completion.
  const auto keepAlive = weak_from_this().lock();
  m_hasProperty = m_storage.HasProperty(USER_KEY).Subscribe([this](const bool& exists) {
    if (exists) {
      LoadUser();
    } else {
      CreateUser();
    }
  });
}

void LoadUserCommand::LoadUser() {
  const auto keepAlive = weak_from_this().lock();
  m_load = m_storage.Load(m_user, USER_KEY).Subscribe([this](const bool& loaded) {
    // A document that reads is safe to save over again, even if an earlier load failed.
    if (loaded) {
      m_user.ClearStoredProfileUnreadable();
    } else {
      m_user.MarkStoredProfileUnreadable();
    }
    OnCompleted(loaded);
  });
}

void LoadUserCommand::CreateUser() {
  const auto keepAlive = weak_from_this().lock();
  m_create = m_createNewUserFactory.Create();
  m_createToken = m_create->SubscribeCompleted([this](ICommand&, bool created) {
    // Keep the create command alive until its OnCompleted has returned.
    const std::shared_ptr<CreateNewUserCommand> finished = std::move(m_create);
    finished->UnsubscribeCompleted(m_createToken);
    if (created) {
      LoadUser();
    } else {
      OnCompleted(false);
    }
  });
  const std::shared_ptr<CreateNewUserCommand> create = m_create;
  create->Execute();
}

}  // namespace game
