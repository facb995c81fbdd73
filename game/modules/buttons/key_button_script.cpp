/*
 * Steps a key through its row of looks, one per tap. Awake and Use both call ChangeState after
 * settling currentState, so the visible look follows the index.
 */
#include "game/modules/buttons/key_button_script.h"

#include "game/modules/base/i_module_host.h"

namespace game {

DEFUSE_COMPONENT_TYPE(KeyButtonScript)

void KeyButtonScript::Awake() {
  ModuleClass::Awake();
  moduleType = ModuleType::KeyButton;
  ChangeState();
  SetInteractionArray({&object()});
}

void KeyButtonScript::Interact(engine::Object& hit) {
  ModuleClass::Interact(hit);
  Use();
  HideTip();
}

void KeyButtonScript::Use() {
  ++currentState;
  ChangeState();
  IModuleHost* h = host();
  // With three states, tap 1 gives 1 < 2 and clicks; tap 2 gives 2 and completes. The cast keeps
  // the subtraction signed, so an empty list yields -1.
  if (currentState < static_cast<int>(states.size()) - 1) {
    if (h) h->PlaySwitchSound();
    return;
  }
  if (h) h->PlayButtonSound();
  CompletedModule();
}

void KeyButtonScript::ChangeState() {
  for (size_t i = 0; i < states.size(); ++i) {
    if (engine::Object* look = states[i].get()) look->SetActive(static_cast<int>(i) == currentState);
  }
}

ModuleLooks KeyButtonScript::GetLooks() const {
  ModuleLooks looks = ModuleClass::GetLooks();
  // Where the key points is what a player sees of it: "position 1 of 3" reads as "1/2".
  looks.text = fmt::format("{}/{}", currentState, std::max(static_cast<int>(states.size()) - 1, 0));
  return looks;
}

}  // namespace game
