/*
 * Runs a wire that is solved by cutting it: a tap with the cutter in use and Demine both end in
 * Cut, which completes the module, swaps the whole mesh for the cut one and plays the sound.
 */
#include "game/modules/wires/wire_script.h"

#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "game/modules/base/color_letter_mark.h"
#include "game/modules/base/i_module_host.h"
#include "game/modules/wires/wire_tint.h"

namespace game {

void WireScript::Awake() {
  ModuleClass::Awake();
  moduleType = ModuleType::Wire;
  SetInteractionArray({&object()});
  TintRenderers(colorRenderers, color);
  ColorLetterMark::Attach(object(), colorName, color, colorRenderers.empty() ? nullptr : colorRenderers[0].get());
  // Follows the completed flag, so a wire that is already completed here shows as cut.
  ShowLook(completed);
}

void WireScript::Interact(engine::Object& hit) {
  ModuleClass::Interact(hit);
  if (!CheckTool(Tool::Cutter)) return;
  Cut();
}

// Cuts without the tool check that Interact makes.
void WireScript::Demine() {
  Cut();
}

void WireScript::Cut() {
  CompletedModule();
  CutWire();
  HideTip();
  if (IModuleHost* h = host()) h->PlayWireCutSound();
}

void WireScript::CutWire() {
  ShowLook(true);
}

void WireScript::ResetModule() {
  ModuleClass::ResetModule();
  ShowLook(false);
}

// The two meshes are switched in opposite ways, and one that is not set is skipped.
void WireScript::ShowLook(bool isCut) {
  if (engine::Object* whole = normalVersionMesh.get()) whole->SetActive(!isCut);
  if (engine::Object* cut = cutVersionMesh.get()) cut->SetActive(isCut);
}

ModuleLooks WireScript::GetLooks() const {
  ModuleLooks looks = ModuleClass::GetLooks();
  looks.color = color;
  looks.colorName = colorName;
  if (const auto* mark = GetComponent<ColorLetterMark>()) looks.colorLetter = mark->shownLetter();
  return looks;
}

DEFUSE_COMPONENT_TYPE(WireScript)

}  // namespace game
