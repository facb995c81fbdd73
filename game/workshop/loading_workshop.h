#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "game/app/commands/i_command.h"
#include "game/app/startup/loading.h"

namespace game {

class InitWorkshopCommand;

/// The workshop's loader in the loading scene: loads or creates the record, then the
/// workshop's scenes (through InitWorkshopCommand). Raises onRunCompleted when they are
/// loaded; a workshop that cannot be read fails only the workshop (logged, closed for the
/// run), never the start-up, so it raises nothing then.
class LoadingWorkshop : public Loading {
  DEFUSE_COMPONENT(LoadingWorkshop)
 public:
  template <typename T>
  static void DescribeFields(T& t) {
    Loading::DescribeFields(t);
  }

  ~LoadingWorkshop() override;

  void Inject(engine::Container& container) override;
  void Run() override;

 private:
  void Release();

  std::function<std::shared_ptr<InitWorkshopCommand>(std::vector<SceneLoadingSettings>)> m_createInit;
  std::shared_ptr<InitWorkshopCommand> m_command;
  ICommand::CompletedToken m_token = 0;
};

}  // namespace game
