#pragma once

#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/modules/base/i_content_check.h"
#include "game/modules/base/i_password_provider.h"
#include "game/modules/base/module_class.h"
#include "game/modules/slots/slot_machine_config.h"
#include "game/modules/slots/slot_machine_roll.h"

namespace game {

/// The range the reels' numbers are drawn from, both ends included.
struct SlotNumberBounds {
  int x = 0;
  int y = 0;

  template <typename T>
  static void DescribeFields(T& t) {
    t("x", &SlotNumberBounds::x)("y", &SlotNumberBounds::y);
  }
};

/// A one-armed bandit on the bomb (kind SlotMachine). Its numbers are drawn when the bomb is
/// made, one per reel, from the world's seeded generator; a tap on the lever spins the reels
/// (once) with the neon tube pulsing, and each reel stops with its number facing the player.
/// The module is done as soon as the first reel rests.
///
/// The numbers read left to right are a code: the machine is the code provider
/// (IPasswordProvider) of a keypad or lock drums on the same bomb that name its object.
/// The code has one digit per reel, and it counts as shown from the moment a reel rests.
class SlotMachine : public ModuleClass, public IPasswordProvider, public IContentCheck {
  DEFUSE_COMPONENT(SlotMachine)

 public:
  // ---- scene data -------------------------------------------------------------------------
  /// The body's look once the spin is over, and while the reels spin.
  engine::Material m_enableMaterial;
  engine::Material m_disableMaterial;
  /// The body whose material is swapped.
  engine::Ref<engine::MeshRenderer> m_slotMachineMaterial;
  /// The neon tube and its pulse (0: white, 1: `m_defaultColor`) over time.
  engine::Ref<engine::MeshRenderer> m_neon;
  engine::AnimationCurve m_neonCurve;
  engine::Color m_defaultColor{0.86F, 0.37F, 1.0F, 1.0F};
  /// Lever travel in degrees, and the time it takes.
  float m_maxAngle = 45.0F;
  float m_handleTimeDown = 0.25F;
  /// The lever.
  engine::Ref<engine::Object> m_handle;
  /// The tappable parts (the lever).
  std::vector<engine::Ref<engine::Object>> m_interactObjects;
  /// The faces of the reels.
  SlotMachineConfig m_config;
  /// The reels, left to right.
  std::vector<engine::Ref<SlotMachineRoll>> m_rolls;
  /// The numbers are drawn from this range; one digit each (0 to 9).
  SlotNumberBounds m_numberBounds;

  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
    t("m_enableMaterial", &SlotMachine::m_enableMaterial)("m_disableMaterial", &SlotMachine::m_disableMaterial)(
        "m_slotMachineMaterial", &SlotMachine::m_slotMachineMaterial)("m_neon", &SlotMachine::m_neon)(
        "m_neonCurve", &SlotMachine::m_neonCurve)("m_defaultColor", &SlotMachine::m_defaultColor)(
        "m_maxAngle", &SlotMachine::m_maxAngle)("m_handleTimeDown", &SlotMachine::m_handleTimeDown)(
        "m_handle", &SlotMachine::m_handle)("m_interactObjects", &SlotMachine::m_interactObjects)(
        "m_config", &SlotMachine::m_config)("m_rolls", &SlotMachine::m_rolls)("m_numberBounds",
                                                                              &SlotMachine::m_numberBounds);
  }

  SlotMachine() { moduleType = ModuleType::SlotMachine; }

  // ---- engine hooks --------------------------------------------------------------------------
  /// Draws the numbers and builds the code.
  void Awake() override;
  /// Dresses the reels with blank faces and the lever up, unless the machine already ran;
  /// a machine hidden mid-spin spins its reels again.
  void OnEnable() override;
  void OnDestroy() override;

  // ---- module operations ---------------------------------------------------------------------
  void Interact(engine::Object& hit) override;
  /// Tap the lever; then wait while the reels spin.
  [[nodiscard]] SolveHint GetSolveHint() const override;
  /// "faces": what each reel shows facing the player, left to right ("" while it is blank
  /// or spinning); "spinning": whether any reel turns.
  [[nodiscard]] engine::Json GetVisibleState() const override;

  // ---- the code --------------------------------------------------------------------------------
  [[nodiscard]] bool IsPasswordReady() const override { return m_passwordReady; }
  [[nodiscard]] std::string Password() const override { return m_password; }
  /// The code's length: one digit per reel.
  [[nodiscard]] int PasswordLength() const override { return static_cast<int>(m_password.size()); }
  /// Once every reel rests: the code is read off the faces.
  [[nodiscard]] bool IsPasswordInSight() const override { return m_passwordReady && !AnyReelSpinning(); }

  /// A digit per reel, each from `m_numberBounds` (drawn when created).
  [[nodiscard]] PossiblePasswords Possible() const override;

  /// Pulls the lever: the body goes dark, the neon pulses, the reels spin.
  void Run();

  [[nodiscard]] const std::vector<int>& values() const { return m_values; }
  [[nodiscard]] bool canActivate() const { return m_canActivate; }
  [[nodiscard]] bool AnyReelSpinning() const;
  /// The neon colour at pulse value `a` of the curve.
  [[nodiscard]] engine::Color NeonColor(float a) const;
  /// Numbers of more than one digit, no reels, and faces the catalogue lacks: the blank
  /// (-1), a number the reels can draw, 0 on a reel of an even number of slots, or too few
  /// faces for a reel's neighbours.
  [[nodiscard]] std::vector<std::string> ContentProblems() override;

 private:
  /// `resumed`: the lever is already down (the machine was hidden mid-spin).
  engine::Routine RunRoutine(bool resumed);
  engine::Routine NeonRoutine();
  void SetLever(float angle);
  [[nodiscard]] bool AllReelsSpinning() const;

  std::vector<int> m_values;
  std::string m_password;
  bool m_passwordReady = false;
  bool m_canActivate = false;
  /// The lever was pulled.
  bool m_started = false;
  float m_colorR = 0.0F;
  float m_colorG = 0.0F;
  float m_colorB = 0.0F;
  engine::RoutineHandle m_run;
  engine::RoutineHandle m_neonPulse;
};

}  // namespace game
