#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/text_mesh.h"
#include "game/modules/base/i_password_provider.h"
#include "game/modules/base/module_class.h"
#include "game/modules/codes/cylinder_lock.h"
#include "game/modules/codes/number_bounds.h"

namespace game {

/// A row of lock drums (kind CylinderLocks): each tap on a drum's knob turns it one number
/// on; the row is solved when every drum shows its digit of the code printed beside it. A row
/// that names a code provider (`m_passwordProvider`, the slot machine) takes the provider's
/// code, one digit per drum, and prints none of its own.
///
/// Only this row's drums are checked, at the end of each of their turns, and a solved row
/// reports once and then ignores taps.
class CylinderLocks : public ModuleClass {
  DEFUSE_COMPONENT(CylinderLocks)

 public:
  // ---- scene data -------------------------------------------------------------------------
  /// The printed code (without a provider).
  engine::Ref<engine::TextMesh> _passwordText;
  /// Its children are the drums (CylinderLock), left to right.
  engine::Ref<engine::Object> _cylinderLocksParent;
  /// The numbers of every drum; the lowest must be 1, since codes are drawn from 1 up.
  NumberBounds _numberBounds;
  float _numberMultipleScale = 1.0F;
  engine::Color _numberColor = engine::Color::Black();
  /// One drum turn, given to every drum.
  float _rotationDuration = 10.0F;
  float _rotationAngle = 90.0F;
  /// Holder of the code provider (a component implementing IPasswordProvider); optional.
  engine::Ref<engine::Object> m_passwordProvider;
  /// Prints `label` on the module, so that a player finds the one its card names.
  engine::Ref<engine::TextMesh> labelText;

  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
    t("_passwordText", &CylinderLocks::_passwordText)("_cylinderLocksParent", &CylinderLocks::_cylinderLocksParent)(
        "_numberBounds", &CylinderLocks::_numberBounds)("_numberMultipleScale", &CylinderLocks::_numberMultipleScale)(
        "_numberColor", &CylinderLocks::_numberColor)("_rotationDuration", &CylinderLocks::_rotationDuration)(
        "_rotationAngle", &CylinderLocks::_rotationAngle)("m_passwordProvider", &CylinderLocks::m_passwordProvider)(
        "labelText", &CylinderLocks::labelText);
  }

  CylinderLocks() { moduleType = ModuleType::CylinderLocks; }

  void Awake() override;
  void Start() override;
  void Interact(engine::Object& hit) override;
  /// Tap each drum until it shows its digit of the printed code (or of the provider's code
  /// once it shows); while a drum turns, wait.
  [[nodiscard]] SolveHint GetSolveHint() const override;
  /// "drums" (each drum's number in the window and whether it is turning) and "clue" (the
  /// printed code), plus "code" once a provider has shown its code.
  [[nodiscard]] engine::Json GetVisibleState() const override;

  [[nodiscard]] IPasswordProvider* PasswordProvider() const;
  [[nodiscard]] const std::vector<CylinderLock*>& Drums() const { return _cylinderLocks; }
  [[nodiscard]] const std::string& Password() const { return _password; }
  /// What is wrong with the number range or the code for these drums ("" when nothing).
  [[nodiscard]] std::string CodeProblem() const;

 private:
  void RandomizePassword();
  void GetCylinderLocksAndInteractive();
  void InitCylinderLock(CylinderLock& lock, int index);
  void OnPassCorrect(CylinderLock& drum);
  /// The digits a player reads for the drums: the provider's once shown, else the printed ones.
  [[nodiscard]] std::string ShownCode() const;

  std::vector<CylinderLock*> _cylinderLocks;
  std::string _password;
  int _locksCount = 0;
  std::vector<int> _parsedPassword;
};

}  // namespace game
