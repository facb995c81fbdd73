/*
 * Asks the storage whether a record exists, then loads it at once or after a create command has
 * stored one. Load settles the workshop's state, marking it available or unavailable before
 * completion is announced; a failed creation completes with false and sets neither mark. The
 * callbacks capture the bare object, so the subscriptions and the create command are held in
 * members.
 */
#include "game/workshop/load_workshop_command.h"

#include "engine/core/log.h"
#include "engine/di/container.h"
#include "game/app/profile/i_storage.h"
#include "game/app/profile/unreadable_copies.h"
#include "game/workshop/workshop.h"

namespace game {

LoadWorkshopCommand::Factory::Factory(engine::Container& container)
    : Factory(container.Resolve<IStorage>(), container.Resolve<Workshop>(),
              container.Resolve<CreateWorkshopCommand::Factory>()) {}

std::shared_ptr<LoadWorkshopCommand> LoadWorkshopCommand::Factory::Create() const {
  return std::make_shared<LoadWorkshopCommand>(m_storage, m_workshop, m_create);
}

LoadWorkshopCommand::~LoadWorkshopCommand() {
  // m_create is set only while a creation is pending; its callback must not reach a destroyed
  // command.
  if (m_create) m_create->UnsubscribeCompleted(m_createToken);
}

void LoadWorkshopCommand::Execute() {
  const auto keepAlive = weak_from_this().lock();
  m_hasProperty = m_storage.HasProperty(kWorkshopKey).Subscribe([this](const bool& exists) {
    if (exists) {
      Load();
    } else {
      Create();
    }
  });
}

void LoadWorkshopCommand::Load() {
  const auto keepAlive = weak_from_this().lock();
  m_load = m_storage.Load(m_workshop, kWorkshopKey).Subscribe([this](const bool& loaded) {
    if (loaded) {
      m_workshop.MarkAvailable();
      OnCompleted(true);
      return;
    }
    // The record in memory stays the fresh one, and nothing may save over the stored text:
    // it may be the player's only record of their workshop.
    const std::optional<std::string> aside = UnreadableCopies::Keep(m_storage, kWorkshopKey);
    // No result and an empty name both count as no copy kept.
    const std::string where = aside && !aside->empty() ? "a copy is kept under \"" + *aside + "\""
                                                       : std::string("no copy could be kept aside");
    engine::log::Error("The stored \"{0}\" document cannot be read; the workshop is closed for this run and {1}",
                       kWorkshopKey, where);
    // Marked before completing, so listeners already find the workshop closed.
    m_workshop.MarkUnavailable("the stored workshop cannot be read");
    OnCompleted(false);
  });
}

void LoadWorkshopCommand::Create() {
  const auto keepAlive = weak_from_this().lock();
  m_create = m_createFactory.Create(kWorkshopKey);
  m_createToken = m_create->SubscribeCompleted([this](ICommand&, bool created) {
    // Moved to a local, the finished command lives until this callback returns, and the destructor
    // finds nothing to unsubscribe.
    const std::shared_ptr<CreateWorkshopCommand> finished = std::move(m_create);
    finished->UnsubscribeCompleted(m_createToken);
    if (created) {
      Load();
    } else {
      OnCompleted(false);
    }
  });
  // The completion callback empties m_create, so a creation that finishes inside Execute needs
  // this second reference.
  const std::shared_ptr<CreateWorkshopCommand> create = m_create;
  create->Execute();
}

}  // namespace game
