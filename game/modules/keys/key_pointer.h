#pragma once

#include "engine/core/input.h"
#include "engine/core/math.h"

namespace game {

/// The primary pointer in this frame, as the moving key reads it: the first finger when the
/// screen is touched, else the mouse's left button.
struct KeyPointer {
  engine::Vec2 position{0.0F};
  bool pressed = false;
  bool held = false;
  bool released = false;

  static KeyPointer Read(const engine::Input& input) {
    KeyPointer p;
    if (input.touchCount() > 0) {
      const engine::Touch& touch = input.GetTouch(0);
      p.position = touch.position;
      p.pressed = touch.phase == engine::TouchPhase::Began;
      p.released = touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
      p.held = !p.released;
      return p;
    }
    p.position = input.mousePosition();
    p.pressed = input.GetMouseButtonDown(0);
    p.released = input.GetMouseButtonUp(0);
    p.held = input.GetMouseButton(0);
    return p;
  }
};

}  // namespace game
