/*
 * Measures play time on the game clock: enabling takes a mark and starts a routine that, after
 * each period, adds the time since the mark and saves the profile.
 */
#include "game/app/profile/game_timer.h"

#include "engine/core/world.h"
#include "engine/di/container.h"
#include "game/app/profile/save_user_command.h"
#include "game/app/profile/user.h"

namespace game {

DEFUSE_COMPONENT_TYPE(GameTimer)

void GameTimer::Initialize(User& user, std::shared_ptr<SaveUserCommand> saveUserCommand) {
  m_user = &user;
  m_saveUserCommand = std::move(saveUserCommand);
}

void GameTimer::Inject(engine::Container& container) {
  User* user = container.Require<User>(*this);
  auto* saveFactory = container.Require<SaveUserCommand::Factory>(*this);
  if (user && saveFactory) Initialize(*user, saveFactory->Create());
}

void GameTimer::OnEnable() {
  // Routines die when the object is deactivated; counting starts afresh on every enable, so
  // time spent inactive is not counted.
  m_lastMark = world().time().time;
  StartRoutine(CountPlayTime());
}

engine::Routine GameTimer::CountPlayTime() {
  while (true) {
    co_await engine::WaitSeconds{kPeriod};
    AddElapsedAndSave();
  }
}

void GameTimer::AddElapsedAndSave() {
  const double now = world().time().time;
  // The measured difference is added instead of the period, so a late wake-up loses nothing: a
  // mark at 2.0 and a time of 3.25 add 1.25.
  if (m_user) m_user->GetUserModel().PlayTime += static_cast<float>(now - m_lastMark);
  m_lastMark = now;
  // Saving comes last so that the stored profile includes the time just added.
  if (m_saveUserCommand) m_saveUserCommand->Execute();
}

}  // namespace game
