// Ray casts against a scattered static scene: the cost the module interactions pay every
// frame, and the physics step of a scene with a few falling bodies.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace {

using engine::Vec3;

/// 500 boxes and spheres, half each, scattered in a 20 m cube with random sizes and turns.
void BuildScene(engine::World& world, std::mt19937& rng) {
  // Draws come from the caller's generator in a fixed sequence, so seed 7 lays out the same scene
  // in each run with the same standard library. Adding, removing or reordering a draw here also
  // shifts the rays and balls drawn afterwards, and timings stop being comparable with earlier
  // ones.
  std::uniform_real_distribution<float> place(-10.0F, 10.0F);
  std::uniform_real_distribution<float> extent(0.2F, 1.5F);
  std::uniform_real_distribution<float> angle(0.0F, 360.0F);
  for (int i = 0; i < 500; ++i) {
    engine::Object* o = world.CreateObject("c");
    o->transform().SetPosition({place(rng), place(rng), place(rng)});
    o->transform().SetEulerAngles({angle(rng), angle(rng), angle(rng)});
    if (i % 2 == 0) {
      o->AddComponent<engine::BoxCollider>()->size = {extent(rng), extent(rng), extent(rng)};
    } else {
      // The drawn extent serves as a diameter, giving radii from 0.1 to 0.75, so that spheres
      // cover the same span of sizes as the edges of the boxes.
      o->AddComponent<engine::SphereCollider>()->radius = extent(rng) * 0.5F;
    }
  }
}

// Origins lie in the same 20 m cube as the colliders. Three normally distributed components, once
// normalised, give directions spread evenly over the sphere; uniform components would favour the
// corners of a cube.
std::vector<engine::Ray> RandomRays(std::mt19937& rng, int count) {
  std::uniform_real_distribution<float> place(-10.0F, 10.0F);
  std::normal_distribution<float> dir(0.0F, 1.0F);
  std::vector<engine::Ray> rays;
  rays.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    Vec3 d(dir(rng), dir(rng), dir(rng));
    rays.push_back({{place(rng), place(rng), place(rng)}, glm::normalize(d)});
  }
  return rays;
}

void BM_Raycast10kAgainst500(benchmark::State& state) {
  engine::World world;
  auto* physics = world.AddSystem(std::make_unique<engine::PhysicsWorld>());
  std::mt19937 rng(7);
  BuildScene(world, rng);
  // One frame runs after the scene is built and before timing starts, which keeps first-frame work
  // out of the measured loop.
  world.TickFrames(1);
  const std::vector<engine::Ray> rays = RandomRays(rng, 10000);
  int hits = 0;
  for (auto _ : state) {
    // Reset per iteration, so the counter reported after the loop is the hit count of one batch (0
    // to 10,000) and does not grow with the number of iterations.
    hits = 0;
    for (const auto& ray : rays) hits += physics->Raycast(ray).has_value() ? 1 : 0;
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
  state.SetLabel("10,000 nearest-hit ray casts, 500 colliders");
}
// One iteration is a batch of 10,000 rays, so a reported 1 ms means 100 ns per ray.
BENCHMARK(BM_Raycast10kAgainst500)->Unit(benchmark::kMillisecond);

void BM_Raycast10kWhileOneObjectMoves(benchmark::State& state) {
  // Every ray cast follows a transform change, so each one walks the colliders first.
  engine::World world;
  auto* physics = world.AddSystem(std::make_unique<engine::PhysicsWorld>());
  std::mt19937 rng(7);
  BuildScene(world, rng);
  // Collider 501, added after the shared scene so that the other 500 stay identical to those of
  // the benchmark above.
  engine::Object* mover = world.CreateObject("mover");
  mover->AddComponent<engine::BoxCollider>();
  world.TickFrames(1);
  const std::vector<engine::Ray> rays = RandomRays(rng, 10000);
  float x = 0;
  for (auto _ : state) {
    int hits = 0;
    for (const auto& ray : rays) {
      // Steps of 0.001 from 0 to just past 5, then back to 0: the position differs from the
      // previous one before each cast, and the mover stays inside the scene. x lives outside the
      // timed loop, so the walk continues across iterations.
      x = x > 5 ? 0 : x + 0.001F;
      mover->transform().SetPosition({x, 0, 0});
      hits += physics->Raycast(ray).has_value() ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.SetLabel("10,000 ray casts, each after moving one of 501 colliders");
}
BENCHMARK(BM_Raycast10kWhileOneObjectMoves)->Unit(benchmark::kMillisecond);

void BM_RaycastAll10kAgainst500(benchmark::State& state) {
  engine::World world;
  auto* physics = world.AddSystem(std::make_unique<engine::PhysicsWorld>());
  std::mt19937 rng(7);
  BuildScene(world, rng);
  world.TickFrames(1);
  const std::vector<engine::Ray> rays = RandomRays(rng, 10000);
  for (auto _ : state) {
    size_t hits = 0;
    // Adds up the sizes of the returned lists, so one ray can contribute more than 1, unlike in
    // the nearest-hit benchmarks.
    for (const auto& ray : rays) hits += physics->RaycastAll(ray).size();
    benchmark::DoNotOptimize(hits);
  }
  state.SetLabel("10,000 RaycastAll, 500 colliders");
}
BENCHMARK(BM_RaycastAll10kAgainst500)->Unit(benchmark::kMillisecond);

void BM_StepWith50Bodies(benchmark::State& state) {
  engine::World world;
  world.AddSystem(std::make_unique<engine::PhysicsWorld>());
  std::mt19937 rng(7);
  BuildScene(world, rng);
  engine::Object* floor = world.CreateObject("floor");
  // With a height of 1 the top face is at y = -11.5. Box centres go down to -10 and a turned 1.5 m
  // box reaches about 1.3 further, to -11.3, so the floor stays clear of the scattered colliders.
  floor->transform().SetPosition({0, -12, 0});
  floor->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};
  std::uniform_real_distribution<float> place(-10.0F, 10.0F);
  for (int i = 0; i < 50; ++i) {
    engine::Object* o = world.CreateObject("ball");
    // Start heights run from 2 to 22, so some balls begin among the upper colliders and others
    // above them. The loop never puts them back: each frame continues from the state the previous
    // one left.
    o->transform().SetPosition({place(rng), 12.0F + place(rng), place(rng)});
    o->AddComponent<engine::SphereCollider>()->radius = 0.2F;
    o->AddComponent<engine::Rigidbody>();
  }
  for (auto _ : state) world.Frame(1.0F / 60.0F);
  state.SetLabel("one frame: 500 static colliders, 50 falling balls");
}
BENCHMARK(BM_StepWith50Bodies)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
