#include "game/modules/buttons/toggle_switch_module_script.h"

#include <algorithm>
#include <cctype>

#include "engine/render/text_mesh.h"
#include "game/modules/base/i_module_host.h"
#include "game/modules/base/module_card_rules.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ToggleSwitchModuleScript)
// Switches are told apart by their labels, which is what their cards read.
DEFUSE_MODULE_CARD_RULE(ModuleType::Switch, CardCaption::Label)
DEFUSE_MODULE_CARD_RULE(ModuleType::Toggle, CardCaption::Label)

namespace {
std::string UpperCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}
}  // namespace

void ToggleSwitchModuleScript::Awake() {
  if (moduleType == ModuleType::None) moduleType = ModuleType::Switch;
  if (engine::TextMesh* text = labelText.get()) text->text = UpperCase(switchLabel);
  SetInteractionArray({&object()});
}

void ToggleSwitchModuleScript::Start() {
  ModuleClass::Start();
  ShowState();
}

void ToggleSwitchModuleScript::Interact(engine::Object& hit) {
  ModuleClass::Interact(hit);
  Use();
  HideTip();
}

void ToggleSwitchModuleScript::Use() {
  if (isOn) return;
  SwitchState();
  CompletedModule();
  // The switch stays workable so that further taps land on it, and do nothing, rather than
  // falling through to whatever lies behind.
  moduleActive = true;
}

void ToggleSwitchModuleScript::SwitchState() {
  if (IModuleHost* h = host()) h->PlaySwitchSound();
  isOn = true;
  ShowState();
}

void ToggleSwitchModuleScript::ShowState() {
  if (engine::Object* off = OffState.get()) off->SetActive(!isOn);
  if (engine::Object* on = OnState.get()) on->SetActive(isOn);
}

ModuleLooks ToggleSwitchModuleScript::GetLooks() const {
  ModuleLooks looks = ModuleClass::GetLooks();
  looks.label = UpperCase(switchLabel);
  looks.text = switchLabel;
  return looks;
}

}  // namespace game
