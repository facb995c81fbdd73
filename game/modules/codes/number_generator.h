#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/modules/codes/lock_number.h"
#include "game/modules/codes/number_bounds.h"

namespace game {

/// The numbers on a lock drum. A drum carries two labels: the one in the window and the one
/// about to come in, one turn further round the drum. After each turn the label that left
/// the window goes round to the place of the next one and takes the next number, so the
/// window shows the lowest number at first, one more per turn, and after the highest the
/// lowest again. The generator sits at the drum's axis and turns with it; its labels are
/// its children.
class NumberGenerator : public engine::Component {
  DEFUSE_COMPONENT(NumberGenerator)

 public:
  engine::Ref<LockNumber> _currentLockNumber;
  engine::Ref<LockNumber> _nextLockNumber;
  float _numberMultipleScale = 1.0F;
  engine::Color _color = engine::Color::Black();
  NumberBounds _numberBounds;

  template <typename T>
  static void DescribeFields(T& t) {
    t("_currentLockNumber", &NumberGenerator::_currentLockNumber)("_nextLockNumber", &NumberGenerator::_nextLockNumber)(
        "_numberMultipleScale", &NumberGenerator::_numberMultipleScale)("_color", &NumberGenerator::_color)(
        "_numberBounds", &NumberGenerator::_numberBounds);
  }

  /// `rotationAngle`: degrees of one drum turn (about the drum's left axis, bringing the top
  /// of the drum to the front).
  void Init(NumberBounds numberBounds, float rotationAngle, float multipleScale, engine::Color color);
  /// After a completed turn: the next number comes in.
  void UpdateNumbers();
  /// The number in the window (the lowest before Init).
  [[nodiscard]] int CurrentNumber() const;

 private:
  void SetStartNumbers();
  void IncreaseNumber();
  void InitNumber(LockNumber& lockNumber, int number);
  /// Puts `label` where the drum brings it into the window after the turns so far and one more.
  void SetNumberRotation(LockNumber& label);

  int _lastSpawnNumber = 1;
  float _rotationAngle = 90.0F;
  /// The drum's turn, in degrees, that brings the coming label into the window.
  float _currentRotationAngle = 0.0F;
  /// The pose of the label in the window before any turn, in the generator's space.
  engine::Vec3 m_windowPosition{0.0F};
  engine::Quat m_windowRotation{1.0F, 0.0F, 0.0F, 0.0F};
};

}  // namespace game
