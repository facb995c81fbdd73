#pragma once
// Test helper: a level controller reduced to the state modules read, recording what
// modules ask of it.

#include <string>
#include <string_view>
#include <vector>

#include "game/modules/base/i_module_host.h"
#include "game/modules/base/module_class.h"

namespace game::testing {

class FakeModuleHost : public IModuleHost {
 public:
  GameState state = GameState::Play;
  bool instructionsOpen = false;
  Tool currentTool = Tool::Hand;
  bool tools = false;
  bool holding = false;
  float cameraView = 5.0F;

  std::vector<std::string> completedModules;
  std::vector<std::string> failedModules;
  std::vector<float> cameraViewRequests;
  /// The module sounds asked for, by name, in order.
  std::vector<std::string> sounds;
  int hideToolMessageCalls = 0;
  /// The module counts of the crates reported open, in order.
  std::vector<int> boxesOpened;

  [[nodiscard]] GameState currentGameState() const override { return state; }
  [[nodiscard]] bool inGameInstructions() const override { return instructionsOpen; }
  [[nodiscard]] Tool tool() const override { return currentTool; }
  [[nodiscard]] bool useTools() const override { return tools; }
  [[nodiscard]] bool holdingModule() const override { return holding; }
  void SetHoldingModule(bool value) override { holding = value; }
  [[nodiscard]] float levelTime() const override { return 60.0F; }
  void HideToolMessage() override { ++hideToolMessageCalls; }
  [[nodiscard]] float BombCameraView() const override { return cameraView; }
  void ChangeBombCameraView(float distance, float /*time*/) override { cameraViewRequests.push_back(distance); }
  void PlayModuleSound(std::string_view name) override { sounds.emplace_back(name); }
  void BoxOpened(int numberOfModules) override { boxesOpened.push_back(numberOfModules); }
  void OnModuleCompleted(ModuleClass& module) override { completedModules.push_back(module.object().name); }
  void OnModuleFailed(ModuleClass& module) override { failedModules.push_back(module.object().name); }
};

/// Installs a host as the current one for the scope of a test.
class ScopedModuleHost {
 public:
  explicit ScopedModuleHost(IModuleHost& host) { IModuleHost::SetInstance(&host); }
  ~ScopedModuleHost() { IModuleHost::SetInstance(nullptr); }
  ScopedModuleHost(const ScopedModuleHost&) = delete;
  ScopedModuleHost& operator=(const ScopedModuleHost&) = delete;
};

}  // namespace game::testing
