#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "game/modules/base/module_class.h"

namespace game {

/// A pressure gauge (kind PressureMeter): a button to hold until the gauge fills. While the
/// button is held the gauge fills at a second per second and the countdown stands still (the
/// module holds the input); let go, it drains at the same rate. The fill stays between
/// holds, so a gauge held 2 s, released 1 s and held again needs 2 more seconds; after
/// `totalHoldingTime` seconds of net holding the lamp turns green and the module completes.
///
/// A hold in progress ends when the module is deactivated, disabled or destroyed (another
/// module finishing the bomb, the level leaving Play), so that the input is never left held.
class PressureMeterModule : public ModuleClass {
  DEFUSE_COMPONENT(PressureMeterModule)

 public:
  /// What the read-out shows once the gauge is full.
  static constexpr const char* kFullText = "100%";

  // ---- scene data ---------------------------------------------------------------------------
  /// The label printed on the gauge, which its card shows (in upper case).
  std::string pressureLabel;
  /// The printed label (content writes it; the validator compares it with pressureLabel).
  engine::Ref<engine::TextMesh> labelText;
  /// The bar, scaled along its local y from its bottom edge as it fills.
  engine::Ref<engine::Object> fillBar;
  /// The lamp: grey, green when solved.
  engine::Ref<engine::MeshRenderer> completeIndicator;
  /// The hold button (its collider takes the press) and its two looks.
  engine::Ref<engine::Object> button;
  engine::Ref<engine::Object> buttonNormalState;
  engine::Ref<engine::Object> buttonPressedState;
  /// Shows the fill in percent.
  engine::Ref<engine::TextMesh> fillReadout;
  float totalHoldingTime = 3.0F;

  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
    t("pressureLabel", &PressureMeterModule::pressureLabel)("labelText", &PressureMeterModule::labelText)(
        "fillBar", &PressureMeterModule::fillBar)("completeIndicator", &PressureMeterModule::completeIndicator)(
        "button", &PressureMeterModule::button)("buttonNormalState", &PressureMeterModule::buttonNormalState)(
        "buttonPressedState", &PressureMeterModule::buttonPressedState)("fillReadout",
                                                                        &PressureMeterModule::fillReadout)(
        "totalHoldingTime", &PressureMeterModule::totalHoldingTime);
  }

  // ---- state ----------------------------------------------------------------------------------
  float holdingTime = 0.0F;
  /// The fill routine runs.
  bool filling = false;
  float fillBarOriginalSize = 1.0F;
  float fillBarOriginalPosition = 0.0F;

  PressureMeterModule() { moduleType = ModuleType::PressureMeter; }

  void Awake() override;
  /// Reads presses and releases of the button itself (no taps).
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  [[nodiscard]] std::string GetLabel() const override;
  /// The card's text is the printed label.
  [[nodiscard]] ModuleLooks GetLooks() const override;
  /// Hold the button until the read-out shows the gauge full.
  [[nodiscard]] SolveHint GetSolveHint() const override;
  /// "label", "fill" (0 to 1) and "lamp" ("grey" or "green").
  [[nodiscard]] engine::Json GetVisibleState() const override;
  void CompletedModule() override;
  void DeactivateModule() override;
  void ResetModule() override;

  void HoldVerification();
  void HoldingButton(bool isHolding);
  /// The fraction of the gauge filled, 0 to 1.
  [[nodiscard]] float Fill() const;
  /// True while a press that began on the button lasts.
  [[nodiscard]] bool IsHolding() const { return m_holding; }

 private:
  engine::Routine FillBar(bool increase);
  void SetAnimation(float time);
  /// Ends a hold without a verdict; the gauge drains from where it is.
  void ReleaseHold();
  void SetLamp(engine::Color color);

  bool m_holding = false;
  bool m_holdByTouch = false;
};

}  // namespace game
