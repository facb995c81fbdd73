#include "game/modules/wires/connectable_wire_script.h"

#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "game/modules/wires/wire_tint.h"

namespace game {

void ConnectableWireScript::Awake() {
  ModuleClass::Awake();
  moduleType = ModuleType::ConnectableWire;
  if (interactableObjects.empty()) SetInteractionArray({&object()});
  TintRenderers(colorRenderers, color);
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
  if (engine::Object* loose = _normalVersionMesh.get()) loose->SetActive(!isConnect);
  if (engine::Object* plugged = _connectedVersionMesh.get()) plugged->SetActive(isConnect);
}

ModuleLooks ConnectableWireScript::GetLooks() const {
  ModuleLooks looks = ModuleClass::GetLooks();
  looks.color = color;
  looks.colorName = colorName;
  return looks;
}

DEFUSE_COMPONENT_TYPE(ConnectableWireScript)

}  // namespace game
