/*
 * Turns one drum and judges it when the turn ends: a tween rotates the body, then the generator
 * moves on and its number is compared with the wanted digit. The tween handle doubles as the busy
 * flag. InitLockSettings must come before the first turn, since RotateLock does nothing while the
 * body is unset.
 */
#include "game/modules/codes/cylinder_lock.h"

#include "engine/tween/relative_rotation.h"
#include "engine/tween/tweener.h"

namespace game {

DEFUSE_COMPONENT_TYPE(CylinderLock)

void CylinderLock::InitNumberGenerator(NumberBounds numberBounds, float multipleScale, engine::Color color) {
  _numberGenerator.Reset(object().GetComponentInChildren<NumberGenerator>(/*includeInactive=*/true));
  if (NumberGenerator* generator = _numberGenerator.get()) {
    generator->Init(numberBounds, _rotationAngle, multipleScale, color);
  }
}

void CylinderLock::InitLockSettings(int numberToSolve) {
  _numberToSolve = numberToSolve;
  _cylinderLock.Reset(object().childCount() > 0 ? object().GetChild(0) : nullptr);
}

void CylinderLock::InitLockRotation(float rotationDuration, float rotationAngle) {
  _rotationDuration = rotationDuration;
  _rotationAngle = rotationAngle;
}

engine::Object* CylinderLock::Knob() const {
  engine::Object* body = object().childCount() > 0 ? object().GetChild(0) : nullptr;
  return body && body->childCount() > 0 ? body->GetChild(0) : nullptr;
}

void CylinderLock::RotateLock() {
  engine::Object* body = _cylinderLock.get();
  if (!body || _tween.IsActive()) return;
  _tween = engine::LocalRotateBy(engine::Tweener::Of(world()), *body, engine::Vec3(-1.0F, 0.0F, 0.0F), _rotationAngle,
                                 _rotationDuration)
               .SetEase(engine::Ease::OutQuad);
  // The order matters: the number moves on first so that the check sees the new one, and the
  // handle is cleared before the check so that listeners find IsTurning() false.
  _tween.OnComplete([this] {
    if (NumberGenerator* generator = _numberGenerator.get()) generator->UpdateNumbers();
    _tween = engine::Tween();
    CheckIfSolved();
  });
}

int CylinderLock::CurrentNumber() const {
  const NumberGenerator* generator = _numberGenerator.get();
  return generator ? generator->CurrentNumber() : 0;
}

bool CylinderLock::IsCorrect() const {
  // The generator is tested first because CurrentNumber() gives 0 without one, which would match a
  // 0 in a provider's code.
  return _numberGenerator.get() && CurrentNumber() == _numberToSolve;
}

void CylinderLock::CheckIfSolved() {
  if (IsCorrect()) OnPassCorrect.Invoke(*this);
}

}  // namespace game
