#pragma once

#include <string_view>

#include <memory>

#include "game/modules/base/game_state.h"
#include "game/modules/base/tool.h"

namespace game {

class ModuleClass;

/// What a module needs from the level controller. The bomb level controller implements it
/// and installs itself as the current host when it is created (clearing it again when it is
/// destroyed); modules read the host every frame, so a module never outlives the question
/// of which controller it belongs to. Tests install a small host of their own.
class IModuleHost {
 public:
  virtual ~IModuleHost() = default;

  /// A watcher that expires when the host goes (empty for a host that outlives its modules,
  /// as tests' hosts do). Modules hold their injected host and their reports through it, so
  /// a module on a bomb that outlives its controller never calls a destroyed one.
  [[nodiscard]] virtual std::weak_ptr<char> HostLife() const { return {}; }

  /// The host modules use unless one was injected into them; nullptr when no level runs.
  static IModuleHost* instance();
  static void SetInstance(IModuleHost* host);

  [[nodiscard]] virtual GameState currentGameState() const = 0;
  /// True while the instruction overlay covers the bomb: modules do not start then.
  [[nodiscard]] virtual bool inGameInstructions() const = 0;
  [[nodiscard]] virtual Tool tool() const = 0;
  [[nodiscard]] virtual bool useTools() const = 0;
  /// Puts `tool` in the player's hand (the HUD's tool bar, on levels that use tools). A host
  /// without tools ignores it.
  virtual void SelectTool(Tool /*tool*/) {}
  /// Set while one module holds the input (a held button, a dragged wire): the countdown
  /// pauses, the bomb does not turn and no module sees taps.
  [[nodiscard]] virtual bool holdingModule() const = 0;
  virtual void SetHoldingModule(bool holding) = 0;
  /// The bomb's countdown length in seconds (-1 when the bomb has none).
  [[nodiscard]] virtual float levelTime() const = 0;

  /// Clears the tip text of the HUD.
  virtual void HideToolMessage() = 0;
  /// The camera distance for close-ups, and a change of it over `time` seconds.
  [[nodiscard]] virtual float BombCameraView() const = 0;
  virtual void ChangeBombCameraView(float distance, float time) = 0;

  /// Plays the module sound called `name` once, and only when the player has sound on. A
  /// kind names the sound it wants, so that a new kind needs nothing new of the host; a
  /// name the host has no sound for plays nothing.
  virtual void PlayModuleSound(std::string_view name) = 0;
  // The sounds of the kinds so far, by name.
  void PlayWireCutSound() { PlayModuleSound("wire_cut"); }
  void PlayButtonSound() { PlayModuleSound("button"); }
  void PlaySwitchSound() { PlayModuleSound("switch"); }
  void PlayRemoveSound() { PlayModuleSound("remove"); }
  void PlayKeypadSound() { PlayModuleSound("keypad"); }

  /// A crate holding `numberOfModules` modules was opened.
  virtual void BoxOpened(int numberOfModules) = 0;

  /// Completion and failure reports, reaching the host through the module's OnCompleted and
  /// OnFailed events (ModuleClass::ReportTo subscribes them). Whether a completion was
  /// wanted is the host's decision, never the module's.
  virtual void OnModuleCompleted(ModuleClass& module) = 0;
  virtual void OnModuleFailed(ModuleClass& module) = 0;
};

}  // namespace game
