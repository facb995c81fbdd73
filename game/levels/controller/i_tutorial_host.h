#pragma once

#include <vector>

namespace game {

class ModuleClass;

/// What the scene's tutorial asks of the running level: whether this is the guided first
/// bomb, which level runs, the bomb's modules and the idle hint. The level controller
/// implements it and binds itself in the container under it while it lives.
class ITutorialHost {
 public:
  /// The highest finished tutorial step, 0 (none) to kLastTutorialStep; a stored value
  /// outside that range is unreadable (kept aside and reported, see StoredCounter).
  static constexpr const char* kTutorialKey = "tutorial";
  static constexpr int kLastTutorialStep = 5;

  virtual ~ITutorialHost() = default;

  /// The first bomb of the first level on a profile that has seen no tutorial step.
  [[nodiscard]] virtual bool CheckIsTutorialLevel() const = 0;
  /// The 0-based index of the level being played.
  [[nodiscard]] virtual int TutorialLevelIndex() const = 0;
  /// Every module of the bomb on the table, in the bomb's own order (empty between bombs).
  [[nodiscard]] virtual const std::vector<ModuleClass*>& TutorialModules() const = 0;
  /// The module of the bomb's first instruction card (the first of the drawn order), or
  /// nullptr before a bomb is set up. On a bomb with decoys this is not the bomb's first
  /// module: the tutorial points at and solves this one, never a decoy.
  [[nodiscard]] virtual ModuleClass* FirstModuleToSolve() const = 0;
  /// Restarts the idle hand-hint timer with the configured delay.
  virtual void EnableAutoHint() = 0;
};

}  // namespace game
