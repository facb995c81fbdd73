#include "game/workshop/create_workshop_command.h"

#include "engine/di/container.h"
#include "game/app/profile/i_storage.h"
#include "game/workshop/workshop.h"

namespace game {

CreateWorkshopCommand::Factory::Factory(engine::Container& container)
    : Factory(container.Resolve<IStorage>(), container.Resolve<Workshop>()) {}

std::shared_ptr<CreateWorkshopCommand> CreateWorkshopCommand::Factory::Create(std::string key) const {
  return std::make_shared<CreateWorkshopCommand>(std::move(key), m_storage, m_workshop);
}

void CreateWorkshopCommand::Execute() {
  // A save that did not land is a failed creation: the caller then loads nothing.
  OnCompleted(m_storage.Save(m_workshop, m_key));
}

}  // namespace game
