#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

/// Two looks of a push button that is not a module of its own (the pressure gauge's
/// button): normal and pressed.
class ButtonPress : public engine::Component {
  DEFUSE_COMPONENT(ButtonPress)

 public:
  engine::Ref<engine::Object> normalState;
  engine::Ref<engine::Object> pressedState;

  template <typename T>
  static void DescribeFields(T& t) {
    t("normalState", &ButtonPress::normalState)("pressedState", &ButtonPress::pressedState);
  }

  void SetPressedState(bool pressed);
};

}  // namespace game
