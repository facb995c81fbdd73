/*
 * Runs a wire module that a single interaction completes, by swapping which of two meshes is
 * active. Awake sets the kind, tap area, tint and letter, then shows the look that matches
 * `completed`. Interact shows the plugged look before reporting completion, and ResetModule goes
 * back to the loose one.
 */
#include "game/modules/wires/connectable_wire_script.h"

#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "game/modules/base/color_letter_mark.h"
#include "game/modules/wires/wire_tint.h"

namespace game {

void ConnectableWireScript::Awake() {
  ModuleClass::Awake();
  moduleType = ModuleType::ConnectableWire;
  // Parts listed by content are kept; the module's own object is only the fallback for an empty
  // list.
  if (interactableObjects.empty()) SetInteractionArray({&object()});
  TintRenderers(colorRenderers, color);
  // The letter goes on the loose plug's sleeve, the part the player taps.
  ColorLetterMark::Attach(object(), colorName, color, colorRenderers.size() > 1 ? colorRenderers[1].get() : nullptr);
  SetWiresConnectable(completed);
}

void ConnectableWireScript::Interact(engine::Object& hit) {
  ModuleClass::Interact(hit);
  SetWiresConnectable(true);
  CompletedModule();
}

void ConnectableWireScript::ResetModule() {
  ModuleClass::ResetModule();
  SetWiresConnectable(false);
}

void ConnectableWireScript::SetWiresConnectable(bool isConnect) {
  // Each mesh is checked on its own, so an unset one is skipped.
  if (engine::Object* loose = _normalVersionMesh.get()) loose->SetActive(!isConnect);
  if (engine::Object* plugged = _connectedVersionMesh.get()) plugged->SetActive(isConnect);
}

ModuleLooks ConnectableWireScript::GetLooks() const {
  ModuleLooks looks = ModuleClass::GetLooks();
  looks.color = color;
  looks.colorName = colorName;
  if (const auto* mark = GetComponent<ColorLetterMark>()) looks.colorLetter = mark->shownLetter();
  return looks;
}

DEFUSE_COMPONENT_TYPE(ConnectableWireScript)

}  // namespace game
