#include "game/workshop/loading_workshop.h"

#include "engine/core/log.h"
#include "engine/di/container.h"
#include "game/workshop/init_workshop_command.h"

namespace game {

DEFUSE_COMPONENT_TYPE(LoadingWorkshop)

LoadingWorkshop::~LoadingWorkshop() {
  Release();
}

void LoadingWorkshop::Inject(engine::Container& container) {
  if (auto* factory = container.Optional<InitWorkshopCommand::Factory>()) {
    m_createInit = [factory](std::vector<SceneLoadingSettings> scenes) { return factory->Create(std::move(scenes)); };
  }
}

void LoadingWorkshop::Run() {
  if (!m_createInit) {
    engine::log::Error("Loader \"{0}\" cannot run: InitWorkshopCommand::Factory is not bound.", m_name);
    return;
  }
  Release();
  m_command = m_createInit(m_scenes);
  m_token = m_command->SubscribeCompleted([this](ICommand&, bool success) {
    Release();
    // A workshop that could not be loaded is the workshop's own failure (logged, the
    // workshop closed): it never stops the start-up, nor is it the loader to run again
    // after a new profile.
    if (success) {
      onRunCompleted.Invoke(*this, true);
    } else {
      engine::log::Warning("Loader \"{0}\": the workshop is not available this run", m_name);
    }
  });
  const std::shared_ptr<InitWorkshopCommand> command = m_command;
  command->Execute();
}

void LoadingWorkshop::Release() {
  if (!m_command) return;
  const std::shared_ptr<InitWorkshopCommand> command = std::move(m_command);
  command->UnsubscribeCompleted(m_token);
}

}  // namespace game
