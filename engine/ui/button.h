#pragma once

#include <functional>

#include "engine/core/event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

/// A clickable element. A click is a press and a release over the button (a drag that
/// another component takes over cancels it). The target graphic (the Graphic on the same
/// object unless set) is tinted by the colour of the current state.
class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
  DEFUSE_COMPONENT(Button)
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.78F, 0.78F, 0.78F, 1.0F};
  Color disabledColor{0.78F, 0.78F, 0.78F, 0.5F};
  float colorMultiplier = 1.0F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("interactable", &Button::interactable)("targetGraphic", &Button::targetGraphic)(
        "normalColor", &Button::normalColor)("pressedColor", &Button::pressedColor)(
        "disabledColor", &Button::disabledColor)("colorMultiplier", &Button::colorMultiplier);
  }

  Event<> onClick;
  EventToken AddListener(std::function<void()> listener) { return onClick.Add(std::move(listener)); }
  bool RemoveListener(EventToken token) { return onClick.Remove(token); }
  void RemoveAllListeners() { onClick.Clear(); }

  /// Interactable itself and inside interactable canvas groups only.
  [[nodiscard]] bool IsInteractable() const;
  [[nodiscard]] bool isPressed() const { return m_pressed; }
  /// Clicks the button from code (ignored when it is not interactable).
  void Press();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  void OnPointerClick(const PointerEventData& eventData) override;

 private:
  [[nodiscard]] Graphic* Target() const;
  void ApplyTint();

  bool m_pressed = false;
};

}  // namespace engine
