#pragma once

namespace game {

/// The removable-part step of the tutorial, which the level hands the second bomb of the
/// third level to. The step's component binds itself in the container under it while it
/// lives (it is gone once the step is done).
class ITutorialStep {
 public:
  virtual ~ITutorialStep() = default;

  /// Points at the bomb's one removable part once the bomb's modules exist.
  virtual void StartStepSecond() = 0;
};

}  // namespace game
