// The slot machine and the moving key: one 1/60 s frame of Play with the key dragged over
// its five rods and three reels spinning, and the faces of three reels rebuilt as they are
// mid-spin.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/modules/base/fake_module_host.h"
#include "game/modules/keys/moving_key_script.h"
#include "game/modules/slots/slot_machine.h"

namespace {

// Member order matters: the host exists before the scope that refers to it, and the world before
// the content library built on it. Destruction runs in reverse, so the world goes while the host
// is still there.
struct Scene {
  game::testing::FakeModuleHost host;
  game::testing::ScopedModuleHost scope{host};
  engine::World world;
  engine::ContentLibrary content{world, DEFUSE_CONTENT_DIR};
  engine::Camera* camera = nullptr;
  game::MovingKeyScript* key = nullptr;
  game::SlotMachine* machine = nullptr;

  Scene() {
    world.AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine::Object* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<engine::Camera>();
    // A failed load leaves the pointer null instead of stopping the setup; each benchmark checks
    // the modules it needs. The key sits above the centre and the machine below, so that each can
    // be tapped separately.
    if (engine::Object* o = content.Instantiate("modules/keys/moving_key")) {
      o->transform().SetPosition({0.0F, 0.3F, 2.0F});
      key = o->GetComponent<game::MovingKeyScript>();
    }
    if (engine::Object* o = content.Instantiate("modules/slots/slot_machine")) {
      o->transform().SetPosition({0.0F, -0.3F, 2.0F});
      machine = o->GetComponent<game::SlotMachine>();
    }
    world.TickFrames(2);
  }
  engine::Vec2 Screen(engine::Vec3 p) const { return engine::Vec2(camera->WorldToScreenPoint(p)); }
  void Tap(engine::Vec2 at) {
    // Press and release go into separate frames, so a frame runs with the button down before it
    // comes up.
    world.input().QueueMouseButton(0, true, at);
    world.TickFrames(1);
    world.input().QueueMouseButton(0, false, at);
    world.TickFrames(1);
  }
};

void BM_KeyDraggedAndThreeReelsSpinningFrame(benchmark::State& state) {
  Scene s;
  if (!s.key || !s.machine) {
    state.SkipWithError("the key or the slot machine did not load");
    return;
  }
  s.Tap(s.Screen(s.key->transform().position()));
  s.world.Tick(1.0);
  // The point is given in the handle's own space, 0.15 along its y axis from the origin, so it
  // follows the handle's position and rotation.
  s.Tap(s.Screen(s.machine->m_handle->transform().TransformPoint({0, 0.15F, 0})));
  const engine::Vec2 grip = s.Screen(s.key->m_key->m_keyView->transform().position());
  s.world.input().QueueMouseButton(0, true, grip);
  s.world.TickFrames(1);
  // Without a real grab the loop would time mouse moves that drag nothing, so the run is rejected
  // here.
  if (!s.key->focused() || !s.host.holding) {
    state.SkipWithError("the key was not grabbed");
    return;
  }
  // Back and forth over the rods, short of the level position.
  float dx = 0.0F;
  // Offsets go 2, 4, up to 26, where passing 25 flips the step, then down to -26 and back: 52
  // frames per full swing. The first offset after a flip is 24, inside the limit, so the step does
  // not flip twice.
  float step = 2.0F;
  for (auto _ : state) {
    // Restarts the reels only once none is spinning, towards the values the machine already holds,
    // so long runs keep including spin work.
    if (!s.machine->AnyReelSpinning()) {
      for (size_t i = 0; i < s.machine->m_rolls.size(); ++i) s.machine->m_rolls[i]->Spin(s.machine->values()[i]);
    }
    dx += step;
    if (dx > 25.0F || dx < -25.0F) step = -step;
    s.world.input().QueueMouseMove({grip.x + dx, grip.y});
    s.world.TickFrames(1);
  }
  // Reaching the level position would end the drag being measured, so such a run is reported as an
  // error.
  if (s.key->completed) state.SkipWithError("the key reached its level position");
}
BENCHMARK(BM_KeyDraggedAndThreeReelsSpinningFrame);

// What each reel does once past half-time: its faces made again around the value it stops on.
void BM_ThreeReelsFaceRebuild(benchmark::State& state) {
  Scene s;
  if (!s.machine) {
    state.SkipWithError("the slot machine did not load");
    return;
  }
  // Shared by the reels and iterations, so its memory is reused once it has grown to the largest
  // reel.
  std::vector<int> faces;
  for (auto _ : state) {
    for (size_t i = 0; i < s.machine->m_rolls.size(); ++i) {
      game::SlotMachineRoll& roll = *s.machine->m_rolls[i];
      // GenerateList receives a list already sized to this reel's slots and zeroed, so no faces
      // carry over from the previous reel. No frame is run in this loop, so only generating and
      // applying the faces is timed.
      faces.assign(roll.m_slots.size(), 0);
      s.machine->m_config.GenerateList(faces, s.machine->values()[i]);
      roll.SetItems(faces);
    }
  }
}
BENCHMARK(BM_ThreeReelsFaceRebuild);

}  // namespace

BENCHMARK_MAIN();
