#include "game/app/profile/recover_unreadable_profile_command.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/di/container.h"
#include "game/app/profile/i_storage.h"
#include "game/app/profile/user.h"

namespace game {

RecoverUnreadableProfileCommand::Factory::Factory(engine::Container& container)
    : Factory(container.Resolve<IStorage>(), container.Resolve<User>(),
              container.Resolve<CreateNewUserCommand::Factory>()) {}

std::shared_ptr<RecoverUnreadableProfileCommand> RecoverUnreadableProfileCommand::Factory::Create() const {
  return std::make_shared<RecoverUnreadableProfileCommand>(m_storage, m_user, m_createNewUserFactory);
}

RecoverUnreadableProfileCommand::~RecoverUnreadableProfileCommand() {
  if (m_create) m_create->UnsubscribeCompleted(m_createToken);
}

void RecoverUnreadableProfileCommand::Execute() {
  const auto keepAlive = weak_from_this().lock();
  if (!m_user.IsStoredProfileUnreadable()) {
    engine::log::Error("Profile recovery refused: the stored \"{0}\" document is not known to be unreadable.",
                       kUserKey);
    OnCompleted(false);
    return;
  }
  if (!CopyAside()) {
    OnCompleted(false);
    return;
  }
  m_user.ClearStoredProfileUnreadable();
  m_create = m_createNewUserFactory.Create();
  m_createToken = m_create->SubscribeCompleted([this](ICommand&, bool created) {
    const std::shared_ptr<CreateNewUserCommand> finished = std::move(m_create);
    finished->UnsubscribeCompleted(m_createToken);
    OnCompleted(created);
  });
  const std::shared_ptr<CreateNewUserCommand> create = m_create;
  create->Execute();
}

bool RecoverUnreadableProfileCommand::CopyAside() {
  const std::optional<std::string> text = m_storage.ReadText(kUserKey);
  if (!text || text->empty()) return true;  // nothing left to keep
  // Earlier copies are never replaced: take the first side key that holds nothing, unless
  // one of them already holds this very text (a recovery interrupted before it finished).
  for (int n = 0;; ++n) {
    const std::string key = n == 0 ? std::string(kSideKey) : fmt::format("{0}.{1}", kSideKey, n);
    const std::optional<std::string> existing = m_storage.ReadText(key);
    if (existing && *existing == *text) {
      m_copiedTo = key;
      return true;
    }
    if (existing && !existing->empty()) continue;
    if (!m_storage.WriteText(key, *text) || m_storage.ReadText(key) != text) {
      engine::log::Error("Profile recovery stopped: the unreadable \"{0}\" document could not be copied to \"{1}\".",
                         kUserKey, key);
      return false;
    }
    m_copiedTo = key;
    engine::log::Warning("The unreadable \"{0}\" document ({1} bytes) was kept under \"{2}\".", kUserKey, text->size(),
                         key);
    return true;
  }
}

}  // namespace game
