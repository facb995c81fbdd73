/*
 * Writes the workshop record through the storage; Execute reports the same answer that Save
 * returns directly.
 */
#include "game/workshop/save_workshop_command.h"

#include "engine/core/log.h"
#include "engine/di/container.h"
#include "game/app/profile/i_storage.h"
#include "game/workshop/workshop.h"

namespace game {

// Each command from Create borrows these two references, so both services must outlive the factory
// and its commands.
SaveWorkshopCommand::Factory::Factory(engine::Container& container)
    : Factory(container.Resolve<IStorage>(), container.Resolve<Workshop>()) {}

std::shared_ptr<SaveWorkshopCommand> SaveWorkshopCommand::Factory::Create() const {
  return std::make_shared<SaveWorkshopCommand>(m_storage, m_workshop);
}

void SaveWorkshopCommand::Execute() {
  OnCompleted(Save());
}

bool SaveWorkshopCommand::Save() {
  if (!m_workshop.IsAvailable()) {
    engine::log::Error("Workshop not saved: the stored \"{0}\" document is unreadable.", kWorkshopKey);
    return false;
  }
  return m_storage.Save(m_workshop, kWorkshopKey);
}

}  // namespace game
