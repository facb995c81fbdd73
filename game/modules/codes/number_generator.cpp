/*
 * Makes two labels serve a whole drum of numbers by reusing the one that has left the window. Init
 * must come first, as it saves the window pose from which later label positions are computed;
 * UpdateNumbers then runs once per completed turn. With bounds 0 to 9, Init shows 0 and prepares
 * 1; the first update brings 1 into the window and prints 2 on the other label.
 */
#include "game/modules/codes/number_generator.h"

#include <utility>

#include "engine/core/object.h"

namespace game {

DEFUSE_COMPONENT_TYPE(NumberGenerator)

void NumberGenerator::Init(NumberBounds numberBounds, float rotationAngle, float multipleScale, engine::Color color) {
  _numberBounds = numberBounds;
  _rotationAngle = rotationAngle;
  _numberMultipleScale = multipleScale;
  _color = color;
  _lastSpawnNumber = numberBounds.x;
  if (LockNumber* current = _currentLockNumber.get()) {
    m_windowPosition = current->object().transform().localPosition();
    m_windowRotation = current->object().transform().localRotation();
  }
  _currentRotationAngle = 0.0F;
  SetStartNumbers();
}

void NumberGenerator::SetStartNumbers() {
  LockNumber* current = _currentLockNumber.get();
  LockNumber* next = _nextLockNumber.get();
  if (current) InitNumber(*current, _lastSpawnNumber);
  IncreaseNumber();
  if (next) {
    SetNumberRotation(*next);
    InitNumber(*next, _lastSpawnNumber);
  }
}

void NumberGenerator::InitNumber(LockNumber& lockNumber, int number) {
  engine::Transform& t = lockNumber.object().transform();
  // Multiplies the label's present scale, so UpdateNumbers calls SetNumber directly instead of
  // coming through here again.
  t.SetLocalScale(t.localScale() * _numberMultipleScale);
  lockNumber.SetColor(_color);
  lockNumber.SetNumber(number);
}

void NumberGenerator::IncreaseNumber() {
  // After the highest number comes the lowest: with 0 to 9, 9 is followed by 0.
  _lastSpawnNumber = _lastSpawnNumber >= _numberBounds.y ? _numberBounds.x : _lastSpawnNumber + 1;
}

void NumberGenerator::UpdateNumbers() {
  IncreaseNumber();
  std::swap(_currentLockNumber, _nextLockNumber);
  if (LockNumber* next = _nextLockNumber.get()) {
    SetNumberRotation(*next);
    next->SetNumber(_lastSpawnNumber);
  }
}

void NumberGenerator::SetNumberRotation(LockNumber& label) {
  // The angle adds up over calls and is applied to the saved window pose, not to the label's last
  // one. With 36 degrees a turn, labels are placed at 36, then 72, then 108.
  _currentRotationAngle += _rotationAngle;
  // The drum turns about its left axis; the label that the next turn brings to the window
  // sits that much further round about the right axis.
  const engine::Quat round = glm::angleAxis(glm::radians(_currentRotationAngle), engine::Vec3(1.0F, 0.0F, 0.0F));
  engine::Transform& t = label.object().transform();
  t.SetLocalRotation(round * m_windowRotation);
  t.SetLocalPosition(round * m_windowPosition);
}

int NumberGenerator::CurrentNumber() const {
  const LockNumber* current = _currentLockNumber.get();
  return current ? current->Number() : _numberBounds.x;
}

}  // namespace game
