#pragma once
// Test helper: a headless world with physics, a silent sound system and a main camera at
// the origin looking along +Z, a host that records the sounds asked of it, and the button
// prefabs of the game's content, placed two units in front of the camera.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/camera/camera.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/modules/base/fake_module_host.h"

namespace game::testing {

/// The fake controller (which records each sound by name), also counting hold changes.
class SoundRecordingHost : public FakeModuleHost {
 public:
  int holdChanges = 0;
  void SetHoldingModule(bool value) override {
    ++holdChanges;
    FakeModuleHost::SetHoldingModule(value);
  }
};

class ButtonsFixture {
 protected:
  SoundRecordingHost host;
  ScopedModuleHost hostScope{host};
  engine::World world;
  engine::PhysicsWorld* physics = world.AddSystem(std::make_unique<engine::PhysicsWorld>());
  engine::AudioSystem* audio =
      world.AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioSystem::Options{true, 44100}));
  engine::ContentLibrary content{world, DEFUSE_CONTENT_DIR};
  engine::Camera* camera = nullptr;

  ButtonsFixture() {
    engine::Object* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<engine::Camera>();
  }

  /// A live copy of a button prefab ("button" -> modules/buttons/button), its front facing
  /// the camera, and its module component, reporting to the host.
  template <typename T>
  T* Spawn(const std::string& prefab, engine::Vec3 position = {0, 0, 2}) {
    engine::Object* o = content.Instantiate("modules/buttons/" + prefab);
    EXPECT_NE(o, nullptr) << prefab << ": " << (content.errors().empty() ? "" : content.errors()[0].ToString());
    if (!o) return nullptr;
    o->transform().SetPosition(position);
    T* module = o->GetComponent<T>();
    if (module) module->ReportTo(host);  // what the bomb does for the controller
    return module;
  }

  [[nodiscard]] engine::Vec2 ScreenPoint(const engine::Component& c) const {
    return engine::Vec2(camera->WorldToScreenPoint(c.object().transform().position()));
  }

  void MousePress(engine::Vec2 at) {
    world.input().QueueMouseButton(0, true, at);
    world.TickFrames(1);
  }
  void MouseRelease(engine::Vec2 at) {
    world.input().QueueMouseButton(0, false, at);
    world.TickFrames(1);
  }
  void MouseTap(engine::Vec2 at) {
    MousePress(at);
    MouseRelease(at);
  }
  void TouchTap(engine::Vec2 at) {
    world.input().QueueTouch(0, engine::TouchPhase::Began, at);
    world.TickFrames(1);
    world.input().QueueTouch(0, engine::TouchPhase::Ended, at);
    world.TickFrames(1);
  }
  void Tap(const engine::Component& c) { MouseTap(ScreenPoint(c)); }
};

}  // namespace game::testing
