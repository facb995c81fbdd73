// Bomb handling costs: the press-over-interface test on a game screen of buttons (it runs
// every frame while the controller waits for the first press), and one drag-turning step.

#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/levels/input/bomb_turning.h"
#include "game/levels/input/press_over_ui.h"

namespace {

using namespace engine;

/// A screen-sized canvas with `buttons` small buttons along its edges, a finger down on
/// the empty middle of the screen and the mouse parked there too: the test has to look at
/// every element and find nothing.
struct HudScene {
  World world;

  explicit HudScene(int buttons) {
    world.AddSystem(std::make_unique<UiSystem>());
    EventSystem::Of(world);
    Object* root = world.CreateObject("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    for (int i = 0; i < buttons; ++i) {
      Object* o = world.CreateObject("button", root);
      auto* rt = o->AddComponent<RectTransform>();
      rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0.0F);
      rt->anchoredPosition = Vec2(static_cast<float>((i % 8) * 130), i < 8 ? 20.0F : 1780.0F);
      rt->sizeDelta = Vec2(120, 120);
      o->AddComponent<Image>();
      o->AddComponent<Button>();
    }
    world.input().QueueMouseMove({540, 960});
    world.input().QueueTouch(0, TouchPhase::Began, {540, 960});
    world.TickFrames(2);
  }
};

void BM_IsPressOverUi(benchmark::State& state) {
  HudScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(game::IsPressOverUi(scene.world));
}
BENCHMARK(BM_IsPressOverUi)->Arg(16)->Arg(64);

void BM_TurningStep(benchmark::State& state) {
  World world;
  Object* bomb = world.CreateObject("bomb");
  world.input().QueueTouch(0, TouchPhase::Began, {500, 500});
  world.TickFrames(1);
  world.input().QueueTouch(0, TouchPhase::Moved, {510, 504});
  world.TickFrames(1);
  game::BombTurning turning;
  uint64_t frame = 0;
  for (auto _ : state) {
    // A new frame number each time, so every step reads and turns.
    benchmark::DoNotOptimize(turning.Step(bomb->transform(), world.input(), ++frame, false, 0.5F));
  }
}
BENCHMARK(BM_TurningStep);

}  // namespace

BENCHMARK_MAIN();
