#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "game/modules/codes/number_bounds.h"
#include "game/modules/codes/number_generator.h"

namespace game {

/// One lock drum of a CylinderLocks row. A tap turns the drum (its child 0) one step about
/// its left axis over `_rotationDuration`; taps while it turns are ignored. When a turn ends
/// the next number is in the window, and a drum that now shows its digit of the code tells
/// its own row (OnPassCorrect), which alone checks it.
///
/// The turn goes on when the level leaves Play (the time runs out mid-turn): its end is
/// reported all the same, and the level controller judges it once Play resumes.
class CylinderLock : public engine::Component {
  DEFUSE_COMPONENT(CylinderLock)

 public:
  // ---- scene data (the row overwrites the turn settings) -------------------------------------
  float _rotationAngle = 90.0F;
  float _rotationDuration = 0.5F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("_rotationAngle", &CylinderLock::_rotationAngle)("_rotationDuration", &CylinderLock::_rotationDuration);
  }

  /// Raised when a turn ends on the drum's digit; heard by the drum's own row only.
  engine::Event<CylinderLock&> OnPassCorrect;

  /// Finds the drum's NumberGenerator and sets its numbers up (with this drum's turn angle).
  void InitNumberGenerator(NumberBounds numberBounds, float multipleScale, engine::Color color);
  /// The digit this drum must show; the drum body is child 0.
  void InitLockSettings(int numberToSolve);
  void InitLockRotation(float rotationDuration, float rotationAngle);
  void ActivateElement() { RotateLock(); }
  /// Starts one turn, unless the drum is turning.
  void RotateLock();
  [[nodiscard]] bool IsCorrect() const;
  [[nodiscard]] bool IsTurning() const { return _tween.IsActive(); }
  /// The number in the window.
  [[nodiscard]] int CurrentNumber() const;
  [[nodiscard]] int NumberToSolve() const { return _numberToSolve; }
  /// The part a player taps: the knob, child 0 of the drum body.
  [[nodiscard]] engine::Object* Knob() const;
  [[nodiscard]] NumberGenerator* Generator() const { return _numberGenerator.get(); }

 private:
  void CheckIfSolved();

  engine::Ref<engine::Object> _cylinderLock;
  engine::Ref<NumberGenerator> _numberGenerator;
  /// -1 until set: then no number is right.
  int _numberToSolve = -1;
  engine::Tween _tween;
};

}  // namespace game
