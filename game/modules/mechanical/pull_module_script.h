#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/modules/base/module_class.h"

namespace game {

/// A pull pin (kind PullPin): press on the module and drag. The pin follows the drag along
/// `pullDirection`, up to `pulledObjectPositionVariation` local units at a full pull; a
/// release after a drag longer than `pullDistance` pixels (10 % of the screen width, the
/// comparison strict) pulls it out: it flies away (ObjectVisualRemoval) and the module
/// completes. A shorter pull springs back. While a pull lasts the module holds the input:
/// the countdown stands still and the bomb does not turn. A pull in progress ends, springing
/// back, when the module is deactivated, disabled or destroyed.
class PullModuleScript : public ModuleClass {
  DEFUSE_COMPONENT(PullModuleScript)

 public:
  // ---- scene data ---------------------------------------------------------------------------
  /// The pin (carrying an ObjectVisualRemoval).
  engine::Ref<engine::Object> pullObject;
  /// Where a solve hint's drag ends: a point beside the module, well past the pull length.
  engine::Ref<engine::Object> pullHintTarget;
  engine::Vec3 pullDirection{0.0F, 0.0F, 1.0F};
  float pulledObjectPositionVariation = 5.0F;
  /// The share of the screen width a pull must exceed.
  float pullScreenPercentage = 0.1F;

  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
    t("pullObject", &PullModuleScript::pullObject)("pullHintTarget", &PullModuleScript::pullHintTarget)(
        "pullDirection", &PullModuleScript::pullDirection)(
        "pulledObjectPositionVariation", &PullModuleScript::pulledObjectPositionVariation)(
        "pullScreenPercentage", &PullModuleScript::pullScreenPercentage);
  }

  // ---- state ----------------------------------------------------------------------------------
  /// Length of the current drag in pixels.
  float pulledValue = 0.0F;
  /// Pixels a pull must exceed (set from the screen width when created).
  float pullDistance = 2.0F;
  engine::Vec3 restPosition{0.0F};

  PullModuleScript() { moduleType = ModuleType::PullPin; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Drag the pin to the hint target beside it.
  [[nodiscard]] SolveHint GetSolveHint() const override;
  /// "pin": "in" or "out"; "pulling" while a drag lasts.
  [[nodiscard]] engine::Json GetVisibleState() const override;
  void DeactivateModule() override;
  void ResetModule() override;

  void PullVerification();
  void SetObjectPosition();
  void ResetObjectPosition();
  void CheckCompletion();
  [[nodiscard]] bool IsPulling() const { return m_pulling; }

 private:
  /// Ends a pull without a verdict: the pin springs back and the input is given back.
  void AbandonPull();
  [[nodiscard]] bool PressIsOnModule(engine::Vec2 pointer) const;

  bool m_pulling = false;
  bool m_pullByTouch = false;
};

}  // namespace game
