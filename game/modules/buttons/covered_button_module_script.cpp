#include "game/modules/buttons/covered_button_module_script.h"

#include "engine/anim/animator.h"
#include "engine/render/mesh_renderer.h"
#include "game/modules/base/color_letter_mark.h"
#include "game/modules/base/i_module_host.h"
#include "game/modules/base/module_card_rules.h"

namespace game {

DEFUSE_COMPONENT_TYPE(CoveredButtonModuleScript)
// The card names a covered button by the name printed on its cover.
DEFUSE_MODULE_CARD_RULE(ModuleType::CoveredButton, CardCaption::Text)

namespace {
void SetCoverPartVisible(const engine::Ref<engine::Object>& ref, bool visible) {
  if (engine::Object* o = ref.get()) o->SetActive(visible);
}
}  // namespace

void CoveredButtonModuleScript::Awake() {
  ModuleClass::Awake();
  SetPressedButtonColor();
  if (!materialsToChangeColor.empty()) {
    // The name on the cover starts with the colour ("RED BUTTON"), whose letter is printed.
    if (engine::MeshRenderer* cap = materialsToChangeColor[0].get()) {
      ColorLetterMark::Attach(object(), instructionsName, cap->material.color, cap);
    }
  }
  SetCoverPartVisible(buttonUp, true);
  SetCoverPartVisible(buttonPressed, false);
  moduleType = ModuleType::CoveredButton;
  // The cover is hidden and shown with the bomb; it must not snap shut again when it is.
  if (engine::Animator* animator = coverAnimator.get()) animator->keepStateOnDisable = true;
  SetInteractionArray({&object()});
}

void CoveredButtonModuleScript::SetPressedButtonColor() {
  if (materialsToChangeColor.size() < 2) return;
  engine::MeshRenderer* cap = materialsToChangeColor[0].get();
  engine::MeshRenderer* pressed = materialsToChangeColor[1].get();
  if (!cap || !pressed) return;
  const engine::Color c = cap->material.color;
  pressed->material.color = engine::Color{c.r * 0.2F, c.g * 0.2F, c.b * 0.2F, c.a * 0.2F};
}

void CoveredButtonModuleScript::Interact(engine::Object& hit) {
  ModuleClass::Interact(hit);
  Use();
  HideTip();
}

void CoveredButtonModuleScript::Use() {
  if (isCovered) {
    isCovered = false;
    if (engine::Animator* animator = coverAnimator.get()) animator->SetTrigger("Open");
    return;
  }
  SetCoverPartVisible(buttonUp, false);
  SetCoverPartVisible(buttonPressed, true);
  if (IModuleHost* h = host()) h->PlayRemoveSound();
  CompletedModule();
}

void CoveredButtonModuleScript::ResetModule() {
  ModuleClass::ResetModule();
  // The cover stays open: only the button comes back up.
  SetCoverPartVisible(buttonPressed, false);
  SetCoverPartVisible(buttonUp, true);
}

ModuleLooks CoveredButtonModuleScript::GetLooks() const {
  ModuleLooks looks = ModuleClass::GetLooks();
  looks.text = instructionsName;
  if (!materialsToChangeColor.empty()) {
    if (const engine::MeshRenderer* cap = materialsToChangeColor[0].get()) looks.color = cap->material.color;
  }
  if (const auto* mark = GetComponent<ColorLetterMark>()) looks.colorLetter = mark->shownLetter();
  return looks;
}

}  // namespace game
