#pragma once
// A headless world with one screen-sized canvas, the UI and event systems, and helpers to
// build elements and to press the mouse or a finger. Input takes effect at the next frame,
// so every helper that injects input ticks the world.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::testing {

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    world.AddSystem(std::make_unique<UiSystem>());
    events = &EventSystem::Of(world);
    canvasObject = world.CreateObject("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvas = canvasObject->AddComponent<Canvas>();
    scaler = canvasObject->AddComponent<CanvasScaler>();
  }

  void SetScreen(int width, int height) {
    world.screen().width = width;
    world.screen().height = height;
    world.screen().safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  }

  /// An element anchored at its parent's lower-left corner, pivot lower-left: `position`
  /// is its lower-left corner in the parent's units.
  RectTransform* AddRect(const std::string& name, Object* parent, Vec2 position, Vec2 size) {
    Object* o = world.CreateObject(name, parent ? parent : canvasObject);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0.0F);
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
  }

  /// A solid image element (a raycast target).
  Image* AddImage(const std::string& name, Object* parent, Vec2 position, Vec2 size) {
    return AddRect(name, parent, position, size)->object().AddComponent<Image>();
  }

  void MouseTap(Vec2 down, Vec2 up) {
    world.input().QueueMouseButton(0, true, down);
    world.input().QueueMouseButton(0, false, up);
    world.TickFrames(2);
  }

  void TouchTap(int finger, Vec2 down, Vec2 up) {
    world.input().QueueTouch(finger, TouchPhase::Began, down);
    if (up != down) world.input().QueueTouch(finger, TouchPhase::Moved, up);
    world.input().QueueTouch(finger, TouchPhase::Ended, up);
    world.TickFrames(3);
  }

  /// Presses a finger at `from` and drags it to `to` in `steps` frames without releasing.
  void TouchDragTo(int finger, Vec2 from, Vec2 to, int steps) {
    world.input().QueueTouch(finger, TouchPhase::Began, from);
    world.TickFrames(1);
    for (int i = 1; i <= steps; ++i) {
      world.input().QueueTouch(finger, TouchPhase::Moved, glm::mix(from, to, static_cast<float>(i) / steps));
      world.TickFrames(1);
    }
  }

  void TouchRelease(int finger, Vec2 at) {
    world.input().QueueTouch(finger, TouchPhase::Ended, at);
    world.TickFrames(1);
  }

  World world;
  EventSystem* events = nullptr;
  Object* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  CanvasScaler* scaler = nullptr;
};

inline void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 0.01F) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace engine::testing
