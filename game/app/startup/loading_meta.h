#pragma once

#include <memory>

#include "game/app/commands/i_command.h"
#include "game/app/startup/loading.h"

namespace game {

class InitAppCommand;

/// The meta loader: loads or creates the profile and then the game scenes of its list, in
/// order (through InitAppCommand). Raises onRunCompleted with the command's result.
class LoadingMeta : public Loading {
  DEFUSE_COMPONENT(LoadingMeta)
 public:
  template <typename T>
  static void DescribeFields(T& t) {
    Loading::DescribeFields(t);
  }

  ~LoadingMeta() override;

  void Inject(engine::Container& container) override;
  void Run() override;

  /// True between Run and the end of its command.
  [[nodiscard]] bool IsRunning() const { return m_command != nullptr; }

 private:
  void Release();

  std::function<std::shared_ptr<InitAppCommand>(std::vector<SceneLoadingSettings>)> m_createInitApp;
  std::shared_ptr<InitAppCommand> m_command;
  ICommand::CompletedToken m_token = 0;
};

}  // namespace game
