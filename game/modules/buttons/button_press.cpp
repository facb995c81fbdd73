/*
 * Shows one of a button's two look objects and hides the other; an unset reference is skipped.
 */
#include "game/modules/buttons/button_press.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ButtonPress)

void ButtonPress::SetPressedState(bool pressed) {
  if (engine::Object* normal = normalState.get()) normal->SetActive(!pressed);
  if (engine::Object* down = pressedState.get()) down->SetActive(pressed);
}

}  // namespace game
