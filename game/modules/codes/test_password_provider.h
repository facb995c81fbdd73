#pragma once
// Test helper: a code provider standing in for the slot machine, and a small scene (a main
// camera looking along +Z at a module prefab two units ahead) whose taps are real mouse taps.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera/camera.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/modules/base/fake_module_host.h"
#include "game/modules/base/i_password_provider.h"

namespace game::testing {

class TestPasswordProvider : public engine::Component, public IPasswordProvider {
  DEFUSE_COMPONENT(TestPasswordProvider)

 public:
  std::string code;
  bool ready = false;
  /// Ready but not all of it readable yet (reels still spinning).
  bool partlyHidden = false;

  template <typename T>
  static void DescribeFields(T& t) {
    t("code", &TestPasswordProvider::code)("ready", &TestPasswordProvider::ready);
  }

  [[nodiscard]] bool IsPasswordReady() const override { return ready; }
  [[nodiscard]] std::string Password() const override { return code; }
  [[nodiscard]] int PasswordLength() const override { return static_cast<int>(code.size()); }
  [[nodiscard]] bool IsPasswordInSight() const override { return ready && !partlyHidden; }
};

class CodeModuleScene : public ::testing::Test {
 protected:
  CodeModuleScene() {
    engine::Object* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<engine::Camera>();
  }

  /// The prefab at `path`, `x` units to the side, reporting to the fake controller.
  template <typename M>
  M* Place(const std::string& path, float x = 0.0F) {
    engine::Object* o = content.Instantiate(path);
    EXPECT_NE(o, nullptr) << (content.errors().empty() ? "" : content.errors()[0].ToString());
    if (!o) return nullptr;
    o->transform().SetPosition({x, 0.0F, 2.0F});
    M* module = o->GetComponent<M>();
    module->ReportTo(host);
    return module;
  }

  /// A provider of `code` on an object of its own.
  TestPasswordProvider* Provider(const std::string& code, bool ready) {
    auto* p = world.CreateObject("slot_machine")->AddComponent<TestPasswordProvider>();
    p->code = code;
    p->ready = ready;
    return p;
  }

  void TapOn(const engine::Object& part) {
    const engine::Vec2 at(camera->WorldToScreenPoint(part.transform().position()));
    world.input().QueueMouseButton(0, true, at);
    world.TickFrames(1);
    world.input().QueueMouseButton(0, false, at);
    world.TickFrames(1);
  }

  /// Follows a solve hint's steps the way the scenario player does (a wait is a few frames).
  void Follow(const SolveHint& hint) {
    for (const SolveStep& step : hint.steps) {
      if (step.verb == SolveVerb::Wait) {
        world.TickFrames(15);
        continue;
      }
      ASSERT_EQ(step.verb, SolveVerb::Tap);
      engine::Object* target = Find(step.target);
      ASSERT_NE(target, nullptr) << step.target;
      TapOn(*target);
      world.TickFrames(24);  // 0.4 s, as the scenario player waits after a tap
    }
  }

  engine::Object* Find(const std::string& path) { return world.Find(path); }

  FakeModuleHost host;
  ScopedModuleHost hostScope{host};
  engine::World world;
  engine::PhysicsWorld* physics = world.AddSystem(std::make_unique<engine::PhysicsWorld>());
  engine::ContentLibrary content{world, DEFUSE_CONTENT_DIR};
  engine::Camera* camera = nullptr;
};

}  // namespace game::testing
