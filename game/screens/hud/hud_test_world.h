#pragma once
// A headless world for the HUD tests: the UI system, a 1080 x 1920 canvas and a content
// library over the game's own content, from which the HUD and its bars are instantiated.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace game::testing {

class HudTestWorld {
 public:
  HudTestWorld() : content(world, DEFUSE_CONTENT_DIR) {
    world.AddSystem(std::make_unique<engine::UiSystem>());
    canvas = world.CreateObject("Canvas");
    auto* rect = canvas->AddComponent<engine::RectTransform>();
    rect->anchorMin = engine::Vec2(0.0F);
    rect->anchorMax = engine::Vec2(1.0F);
    rect->sizeDelta = engine::Vec2(0.0F);
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>()->referenceResolution = engine::Vec2(1080.0F, 1920.0F);
  }

  /// A live copy of a content template under the canvas (or `parent`); fails the test
  /// when the template does not load.
  engine::Object* Spawn(const std::string& path, engine::Object* parent = nullptr) {
    engine::Object* o = content.Instantiate(path, parent ? parent : canvas);
    EXPECT_NE(o, nullptr) << path << ": " << (content.errors().empty() ? "" : content.errors().front().ToString());
    return o;
  }

  engine::World world;
  engine::ContentLibrary content;
  engine::Object* canvas = nullptr;
};

}  // namespace game::testing
