// Per-frame costs of animation: animators posing transforms and fields, particle simulation.
#include <benchmark/benchmark.h>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/draw_queue.h"
#include "engine/core/world.h"

namespace {

// Measures a world's Frame call at a fixed step of 1/60 s under two loads, animators and
// particles. Each benchmark builds its world and runs one frame before the timed loop, so setup
// and first-frame work stay out of the result. The animators share this controller's looping
// state, whose first and last keys are equal so that it wraps without a jump.
engine::AnimatorController SpinController() {
  engine::AnimatorController c;
  c.states.resize(1);
  auto& s = c.states[0];
  s.name = "Spin";
  s.length = 1.0F;
  s.loop = true;
  for (const char* property : {"position", "rotation"}) {
    engine::AnimationTrack t;
    t.property = property;
    t.keys = {{0.0F, engine::Json::array({0, 0, 0})},
              {0.5F, engine::Json::array({0, 90, 0})},
              {1.0F, engine::Json::array({0, 0, 0})}};
    s.tracks.push_back(t);
  }
  return c;
}

void BM_Animators1k(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < 1000; ++i)
    world.CreateObject("a")->AddComponent<engine::Animator>()->SetController(SpinController());
  world.Frame(1.0F / 60.0F);
  for (auto _ : state) world.Frame(1.0F / 60.0F);
  state.SetLabel("one frame, 1,000 animators with position and rotation tracks");
}
BENCHMARK(BM_Animators1k)->Unit(benchmark::kMicrosecond);

void BM_Particles10k(benchmark::State& state) {
  engine::World world;
  // With the draw queue in the world, the timed frame covers queuing the particles as well as
  // simulating them.
  world.AddSystem(std::make_unique<engine::DrawQueue>());
  for (int i = 0; i < 10; ++i) {
    auto* ps = world.CreateObject("fx")->AddComponent<engine::ParticleSystem>();
    ps->gravityModifier = 1.0F;
    // At 1/60 s a frame this lasts about 60 million frames, so the particle count does not fall
    // while timing.
    ps->startLifetime = 1e6F;
    ps->endColor = engine::Color::Clear();
    ps->Emit(1000);
  }
  world.Frame(1.0F / 60.0F);
  for (auto _ : state) world.Frame(1.0F / 60.0F);
  state.SetLabel("one frame, 10 systems x 1,000 live particles, simulated and queued for drawing");
}
BENCHMARK(BM_Particles10k)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
