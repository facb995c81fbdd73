/*
 * Tints one graphic by the button's state and turns a completed click into onClick. The pointer
 * handlers set or clear m_pressed and Update repaints each frame. Clicks from pointers and from
 * code both go through Press, which tests the state again at that moment.
 */
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/component_lookup.h"

namespace engine {

DEFUSE_COMPONENT_TYPE(Button)

bool Button::IsInteractable() const {
  return interactable && CanvasGroup::CombinedFor(object()).interactable;
}

void Button::Press() {
  if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

Graphic* Button::Target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return ui::Find<Graphic>(object());
}

void Button::ApplyTint() {
  Graphic* target = Target();
  if (!target) return;
  Color c = !IsInteractable() ? disabledColor : (m_pressed ? pressedColor : normalColor);
  const float m = colorMultiplier;
  // The multiplier scales alpha too, and each channel is capped at 1: 0.78 with a multiplier of 2
  // gives 1.56, stored as 1.
  c = {std::min(1.0F, c.r * m), std::min(1.0F, c.g * m), std::min(1.0F, c.b * m), std::min(1.0F, c.a * m)};
  target->SetTint(c);
}

void Button::OnEnable() {
  ApplyTint();
}

void Button::OnDisable() {
  // A disabled button receives no OnPointerUp, so a held press must be dropped here.
  m_pressed = false;
  if (Graphic* target = Target()) target->SetTint(Color::White());
}

// The tint follows interactable flags that code and canvas groups change at any time.
void Button::Update() {
  ApplyTint();
}

void Button::OnPointerDown(const PointerEventData& /*eventData*/) {
  m_pressed = IsInteractable();
  ApplyTint();
}

void Button::OnPointerUp(const PointerEventData& /*eventData*/) {
  m_pressed = false;
  ApplyTint();
}

void Button::OnPointerClick(const PointerEventData& /*eventData*/) {
  Press();
}

}  // namespace engine
