#pragma once

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "game/modules/base/module_class.h"

namespace game {

/// A button under a hinged cover (kind CoveredButton): the first tap lifts the cover, the
/// second presses the button, which completes the module. Its card names it by
/// `instructionsName`.
class CoveredButtonModuleScript : public ModuleClass {
  DEFUSE_COMPONENT(CoveredButtonModuleScript)

 public:
  engine::Ref<engine::Object> buttonUp;
  engine::Ref<engine::Object> buttonPressed;
  /// Kept for content; the covered button plays no particles.
  engine::Ref<engine::ParticleSystem> pressParticles;
  /// The instruction card's text.
  std::string instructionsName;
  bool isCovered = true;
  /// Receives the trigger "Open"; the cover's animation keeps its state while hidden.
  engine::Ref<engine::Animator> coverAnimator;
  /// [0] the cap, [1] the pressed cap, darkened from the cap's colour.
  std::vector<engine::Ref<engine::MeshRenderer>> materialsToChangeColor;

  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
    t("buttonUp", &CoveredButtonModuleScript::buttonUp)("buttonPressed", &CoveredButtonModuleScript::buttonPressed)(
        "pressParticles", &CoveredButtonModuleScript::pressParticles)("instructionsName",
                                                                      &CoveredButtonModuleScript::instructionsName)(
        "isCovered", &CoveredButtonModuleScript::isCovered)("coverAnimator", &CoveredButtonModuleScript::coverAnimator)(
        "materialsToChangeColor", &CoveredButtonModuleScript::materialsToChangeColor);
  }

  void Awake() override;
  void Interact(engine::Object& hit) override;
  void ResetModule() override;
  [[nodiscard]] ModuleLooks GetLooks() const override;

  /// A tap: lifts the cover, or presses the uncovered button.
  void Use();
  /// Darkens the pressed cap to a fifth of the cap's colour.
  void SetPressedButtonColor();
};

}  // namespace game
