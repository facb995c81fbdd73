/*
 * Runs the loader's scene list through a command from the injected factory and reports the outcome
 * through onRunCompleted. Inject has to precede Run, and Release ends the current command's
 * subscription on a rerun, on completion and on destruction.
 */
#include "game/app/startup/loading_meta.h"

#include "engine/core/log.h"
#include "engine/di/container.h"
#include "game/app/startup/init_app_command.h"

namespace game {

DEFUSE_COMPONENT_TYPE(LoadingMeta)

LoadingMeta::~LoadingMeta() {
  Release();
}

void LoadingMeta::Inject(engine::Container& container) {
  if (auto* factory = container.Optional<InitAppCommand::Factory>()) {
    m_createInitApp = [factory](std::vector<SceneLoadingSettings> scenes) {
      return factory->Create(std::move(scenes));
    };
  }
}

void LoadingMeta::Run() {
  if (!m_createInitApp) {
    engine::log::Error("Loader \"{0}\" cannot run: InitAppCommand::Factory is not bound.", m_name);
    onRunCompleted.Invoke(*this, false);
    return;
  }
  Release();
  m_command = m_createInitApp(m_scenes);
  m_token = m_command->SubscribeCompleted([this](ICommand&, bool success) {
    // Released first, so a listener already sees IsRunning as false and can call Run again.
    Release();
    onRunCompleted.Invoke(*this, success);
  });
  // The command may complete inside Execute (a failed profile load does).
  const std::shared_ptr<InitAppCommand> command = m_command;
  // The local copy keeps the command alive when Release clears m_command during this call.
  command->Execute();
}

void LoadingMeta::Release() {
  if (!m_command) return;
  const std::shared_ptr<InitAppCommand> command = std::move(m_command);
  command->UnsubscribeCompleted(m_token);
}

}  // namespace game
