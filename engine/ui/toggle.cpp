/*
 * Adds an on/off state to Button and shows it through the check mark's tint, refreshed on each
 * Update so that direct writes to isOn also show.
 */
#include "engine/ui/toggle.h"

namespace engine {

DEFUSE_COMPONENT_TYPE(Toggle)

void Toggle::SetIsOn(bool value) {
  if (value == isOn) return;
  isOn = value;
  ShowCheckMark();
  onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  isOn = value;
  ShowCheckMark();
}

void Toggle::OnEnable() {
  Button::OnEnable();
  ShowCheckMark();
}

void Toggle::Update() {
  Button::Update();
  ShowCheckMark();
}

void Toggle::OnPointerClick(const PointerEventData& eventData) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  // Flipped first, so that Button's click handling runs with the new state.
  SetIsOn(!isOn);
  Button::OnPointerClick(eventData);
}

void Toggle::ShowCheckMark() {
  if (Graphic* check = graphic.get()) check->SetTint(isOn ? Color::White() : Color::Clear());
}

}  // namespace engine
