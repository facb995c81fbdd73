/*
 * Builds a fresh profile, stores it and then hands it to the User, reporting each outcome through
 * OnCompleted.
 */
#include "game/app/profile/create_new_user_command.h"

#include "engine/core/log.h"
#include "engine/di/container.h"
#include "game/app/profile/coins_currency.h"
#include "game/app/profile/crystals_currency.h"
#include "game/app/profile/i_storage.h"
#include "game/app/profile/user.h"

namespace game {

CreateNewUserCommand::Factory::Factory(engine::Container& container)
    : Factory(container.Resolve<IStorage>(), container.Resolve<User>()) {}

std::shared_ptr<CreateNewUserCommand> CreateNewUserCommand::Factory::Create() const {
  return std::make_shared<CreateNewUserCommand>(m_storage, m_user);
}

void CreateNewUserCommand::Execute() {
  // An unreadable document is left in place, since writing here would replace it.
  if (m_user.IsStoredProfileUnreadable()) {
    engine::log::Error("New profile not created: the stored \"{0}\" document is unreadable and has not been recovered.",
                       kUserKey);
    OnCompleted(false);
    return;
  }
  std::unique_ptr<UserModel> model = NewModel();
  // The new model is serialised directly, because saving `m_user` at this point would write the
  // profile it still holds.
  if (!m_storage.WriteText(kUserKey, DumpStored(model->ToJson()))) {
    OnCompleted(false);
    return;
  }
  // Ownership moves to the user, so `model` must not be used afterwards.
  m_user.SetUserModel(std::move(model));
  OnCompleted(true);
}

std::unique_ptr<UserModel> CreateNewUserCommand::NewModel() {
  auto model = std::make_unique<UserModel>();
  model->Items.push_back(std::make_shared<CoinsCurrency>(0.0));
  model->Items.push_back(std::make_shared<CrystalsCurrency>(0.0));
  model->Id = kNewUserId;
  return model;
}

}  // namespace game
