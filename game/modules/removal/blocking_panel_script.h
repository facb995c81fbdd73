#pragma once

#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/core/object.h"
#include "game/modules/base/module_class.h"

namespace game {

/// A cover plate held by screws, in front of other modules. Each screw takes
/// `tapsToUnscrew` taps (with the screwdriver when the level uses tools); each tap turns it
/// 30° and lifts it 0.08 along its own z, and the last one sends it flying. When no screw
/// is left the plate flies off. The plate is no module to solve: it never reports a
/// completion, so it costs no penalty and ticks no card, and it belongs in no bomb's module
/// list (the content validator says so).
///
/// While it is on, the modules it lists in `coveredModules` cannot be reached: a tap meets
/// the plate first. Those modules name it as their cover, so that a player's hint for them
/// starts with the screws (ModuleClass::GetPlayerSolveHint).
class BlockingPanelScript : public ModuleClass {
  DEFUSE_COMPONENT(BlockingPanelScript)

 public:
  static constexpr float kTurnPerTapDegrees = 30.0F;
  static constexpr float kLiftPerTap = 0.08F;

  // ---- scene data -------------------------------------------------------------------------
  /// Its children are the screws, each with a sphere collider and an ObjectVisualRemoval.
  engine::Ref<engine::Object> screws;
  /// The plate itself, with its collider and an ObjectVisualRemoval.
  engine::Ref<engine::Object> panel;
  int tapsToUnscrew = 3;
  /// Played at the screw at every tap, in the colour of the screw's head (optional).
  engine::Ref<engine::ParticleSystem> screwParticles;
  /// The modules behind the plate.
  std::vector<engine::Ref<engine::Object>> coveredModules;

  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
    t("screws", &BlockingPanelScript::screws)("panel", &BlockingPanelScript::panel)(
        "tapsToUnscrew", &BlockingPanelScript::tapsToUnscrew)("screwParticles", &BlockingPanelScript::screwParticles)(
        "coveredModules", &BlockingPanelScript::coveredModules);
  }

  // ---- state --------------------------------------------------------------------------------
  std::vector<engine::Ref<engine::Object>> screw;
  /// Taps still needed, per screw.
  std::vector<int> screwTaps;
  /// Per screw: still in.
  std::vector<bool> screwsState;

  void Awake() override;
  void Start() override;
  void Update() override;
  void Interact(engine::Object& hit) override;
  /// The plate flies off; nothing is reported (see the class comment).
  void CompletedModule() override;
  /// With tools on and another tool in hand: the screwdriver, first (the HUD's button);
  /// then every tap each screw still needs.
  [[nodiscard]] SolveHint GetSolveHint() const override;
  /// {"plate": on or off, "screws": taps still needed per screw (0: out), "tool": the tool it needs}.
  [[nodiscard]] engine::Json GetVisibleState() const override;

  [[nodiscard]] std::vector<engine::Object*> GetScrews() const;
  void SetScrewTapsArray();
  void RemoveScrew(engine::Object& screwObject);
  void CheckScrews();
  /// True while the plate is on the bomb.
  [[nodiscard]] bool IsOn() const { return !m_off; }
  [[nodiscard]] int ScrewsIn() const;

 private:
  bool m_off = false;
  bool m_listChecked = false;
};

}  // namespace game
