#pragma once
// Test helper for the wire modules: a headless world with physics, a main camera at the
// origin looking along +Z, the game's content and a level controller stand-in that also
// counts the sounds it is asked for. Modules are placed two units in front of the camera,
// where one unit covers about 830 pixels of the default 1080 x 1920 screen.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/content/content_library.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/modules/base/fake_module_host.h"
#include "game/modules/base/i_bomb_close_up.h"
#include "game/modules/base/module_class.h"

namespace game::testing {

class CountingModuleHost : public FakeModuleHost {
 public:
  int wireCutSounds = 0;
  int otherSounds = 0;
  std::vector<bool> holdingChanges;

  void PlayModuleSound(std::string_view name) override {
    FakeModuleHost::PlayModuleSound(name);
    if (name == "wire_cut") {
      ++wireCutSounds;
    } else {
      ++otherSounds;
    }
  }
  void SetHoldingModule(bool value) override {
    holdingChanges.push_back(value);
    FakeModuleHost::SetHoldingModule(value);
  }
};

/// The bomb's side of close-ups, recorded.
struct RecordingBomb : IBombCloseUp {
  std::vector<engine::Vec3> moves;
  std::vector<engine::Quat> turns;
  int resets = 0;
  void ApplyPosition(engine::Vec3 position, float /*time*/) override { moves.push_back(position); }
  void ResetPosition(float /*time*/) override { ++resets; }
  void ApplyRotation(engine::Quat rotation, float /*time*/) override { turns.push_back(rotation); }
};

class WiresTestWorld {
 protected:
  static constexpr float kModuleDistance = 2.0F;

  CountingModuleHost host;
  ScopedModuleHost hostScope{host};
  engine::World world;
  engine::PhysicsWorld* physics = world.AddSystem(std::make_unique<engine::PhysicsWorld>());
  engine::ContentLibrary content{world, DEFUSE_CONTENT_DIR};
  engine::Camera* camera = nullptr;

  WiresTestWorld() {
    engine::Object* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<engine::Camera>();
  }

  /// A live copy of a content template, placed in front of the camera.
  engine::Object* Place(const std::string& path, engine::Vec3 position = {0.0F, 0.0F, kModuleDistance},
                        engine::Object* parent = nullptr) {
    engine::Object* o = content.Instantiate(path, parent);
    if (!o) return nullptr;
    o->transform().SetPosition(position);
    // What the bomb does for the controller when it is set up: reports reach the host.
    for (ModuleClass* module : o->GetComponentsInChildren<ModuleClass>(true)) module->ReportTo(host);
    return o;
  }

  [[nodiscard]] engine::Vec2 ScreenPoint(const engine::Object& o) const {
    return engine::Vec2(camera->WorldToScreenPoint(o.transform().position()));
  }
  [[nodiscard]] engine::Vec2 ScreenPoint(engine::Vec3 worldPoint) const {
    return engine::Vec2(camera->WorldToScreenPoint(worldPoint));
  }

  void Tap(engine::Vec2 at, bool touch) {
    Press(at, touch);
    Release(at, touch);
  }
  void Press(engine::Vec2 at, bool touch) {
    if (touch) {
      world.input().QueueTouch(0, engine::TouchPhase::Began, at);
    } else {
      world.input().QueueMouseButton(0, true, at);
    }
    world.TickFrames(1);
  }
  /// Moves the held pointer to `to` in steps of at most `stepPixels`, one frame each.
  void MoveTo(engine::Vec2 from, engine::Vec2 to, bool touch, float stepPixels = 8.0F) {
    const float length = glm::distance(from, to);
    const int steps = std::max(1, static_cast<int>(std::ceil(length / stepPixels)));
    for (int i = 1; i <= steps; ++i) {
      const engine::Vec2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
      if (touch) {
        world.input().QueueTouch(0, engine::TouchPhase::Moved, at);
      } else {
        world.input().QueueMouseMove(at);
      }
      world.TickFrames(1);
    }
  }
  void Release(engine::Vec2 at, bool touch) {
    if (touch) {
      world.input().QueueTouch(0, engine::TouchPhase::Ended, at);
    } else {
      world.input().QueueMouseButton(0, false, at);
    }
    world.TickFrames(1);
  }
};

}  // namespace game::testing
