#pragma once

#include "engine/ui/button.h"

namespace engine {

/// An on/off switch: a click flips isOn and raises onValueChanged. It is tinted like a
/// button; its check-mark graphic is shown only while on (through the graphic's tint, so
/// the graphic keeps its own colour and enabled state).
class Toggle : public Button {
  DEFUSE_COMPONENT(Toggle)
 public:
  bool isOn = true;
  Ref<Graphic> graphic;

  template <typename T>
  static void DescribeFields(T& t) {
    Button::DescribeFields(t);
    t("isOn", &Toggle::isOn)("graphic", &Toggle::graphic);
  }

  Event<bool> onValueChanged;

  /// Sets the state; raises onValueChanged when it changes.
  void SetIsOn(bool value);
  /// Sets the state silently (restoring a saved setting).
  void SetIsOnWithoutNotify(bool value);

  void OnEnable() override;
  void Update() override;
  void OnPointerClick(const PointerEventData& eventData) override;

 private:
  void ShowCheckMark();
};

}  // namespace engine
