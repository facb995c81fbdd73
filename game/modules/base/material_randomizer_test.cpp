/*
 * Checks that the listed renderers share one choice, predicted by a second generator with the
 * world's seed, and that an empty material list changes nothing.
 */
#include "game/modules/base/material_randomizer.h"

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/core/world.h"

namespace game {
namespace {

TEST(MaterialRandomizerTest, EveryRendererGetsTheSameSeededChoice) {
  for (uint64_t seed : {1ULL, 2ULL, 3ULL, 99ULL}) {
    SCOPED_TRACE(seed);
    engine::World world;
    world.random().Seed(seed);
    engine::Random replica(seed);
    // The upper end is excluded, so this gives 0, 1 or 2, a valid index into the three colours
    // below. It must use the same range as the component to predict its draw.
    const int expected = replica.Range(0, 3);

    engine::Object* root = world.CreateObject("case");
    auto* a = world.CreateObject("a", root)->AddComponent<engine::MeshRenderer>();
    auto* b = world.CreateObject("b", root)->AddComponent<engine::MeshRenderer>();
    // The choice is made in Awake, so materials and meshes have to be filled in first; the object
    // stays dormant until BringToLife.
    engine::Object* dormant = world.CreateDormant("randomizer", root, world.activeScene());
    auto* randomizer = static_cast<MaterialRandomizer*>(dormant->AddComponent(std::make_unique<MaterialRandomizer>()));
    const engine::Color colors[] = {engine::Color::Red(), engine::Color::Green(), engine::Color::Blue()};
    for (const engine::Color& c : colors) {
      engine::Material m;
      m.color = c;
      randomizer->materials.push_back(m);
    }
    randomizer->meshes = {a, b};
    world.BringToLife(*dormant);

    EXPECT_EQ(a->material.color, colors[expected]);
    EXPECT_EQ(b->material.color, colors[expected]);
  }
}

TEST(MaterialRandomizerTest, NoMaterialsLeavesRenderersAlone) {
  engine::World world;
  auto* renderer = world.CreateObject("a")->AddComponent<engine::MeshRenderer>();
  renderer->material.color = engine::Color::Yellow();
  world.CreateObject("randomizer")->AddComponent<MaterialRandomizer>();
  EXPECT_EQ(renderer->material.color, engine::Color::Yellow());
}

}  // namespace
}  // namespace game
