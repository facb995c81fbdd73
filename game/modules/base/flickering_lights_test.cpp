/*
 * Checks both light components in a bare world. The flicker is compared frame by frame with a
 * second generator of the same seed, and the dimmer with values worked out by hand from its wave
 * formula. Components run through world ticks, except where a test calls Start or Wave directly.
 */
#include "game/modules/base/flickering_lights.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/modules/base/flickering_lights_dimer.h"

namespace game {
namespace {

TEST(FlickeringLightsTest, StartsOffThenIsOnExactlyWhenTheDrawIsWithinSpeed) {
  engine::World world;
  world.random().Seed(42);
  // Predicts the world's draws, which holds as long as nothing but the flicker draws from the
  // world's generator.
  engine::Random replica(42);
  engine::Object* o = world.CreateObject("lamp");
  auto* light = o->AddComponent<engine::Light>();
  auto* flicker = o->AddComponent<FlickeringLights>();
  flicker->flashingLight = light;
  flicker->speed = 0.5F;  // both outcomes show up within a few frames

  int on = 0;
  for (int frame = 0; frame < 40; ++frame) {
    world.TickFrames(1);
    const float r = replica.Value();
    EXPECT_FLOAT_EQ(flicker->randomNumber, r);
    EXPECT_EQ(light->enabled(), r <= flicker->speed) << "frame " << frame;
    on += light->enabled() ? 1 : 0;
  }
  // Both outcomes must occur, or the comparison in the loop would have covered just one side of
  // the threshold.
  EXPECT_GT(on, 0);
  EXPECT_LT(on, 40);
}

TEST(FlickeringLightsTest, IsOffWhenStartedEvenBeforeItsFirstDraw) {
  engine::World world;
  engine::Object* o = world.CreateObject("lamp");
  auto* light = o->AddComponent<engine::Light>();
  auto* flicker = o->AddComponent<FlickeringLights>();
  flicker->flashingLight = light;
  // At speed 1 any draw would switch the light on, so the off state checked below can't come from
  // an Update.
  flicker->speed = 1.0F;
  flicker->Start();
  EXPECT_FALSE(light->enabled());
}

struct WaveCase {
  enWaveFunctions function;
  float x;
  float value;
};

TEST(FlickeringLightsDimerTest, WaveShapes) {
  const WaveCase cases[] = {
      {enWaveFunctions::sinus, 0.0F, 0.0F},        {enWaveFunctions::sinus, 0.25F, 1.0F},
      {enWaveFunctions::sinus, 0.75F, -1.0F},      {enWaveFunctions::triangle, 0.0F, -1.0F},
      {enWaveFunctions::triangle, 0.25F, 0.0F},    {enWaveFunctions::triangle, 0.5F, 1.0F},
      {enWaveFunctions::triangle, 0.75F, 0.0F},    {enWaveFunctions::square, 0.49F, 1.0F},
      {enWaveFunctions::square, 0.5F, -1.0F},      {enWaveFunctions::sawtooth, 0.3F, 0.3F},
      {enWaveFunctions::inverted_saw, 0.3F, 0.7F},
  };
  // Needed for the call; none of the shapes in the table draws from it.
  engine::Random random;
  for (const WaveCase& c : cases) {
    SCOPED_TRACE(fmt::format("wave {} at {}", static_cast<int>(c.function), c.x));
    EXPECT_NEAR(FlickeringLightsDimer::Wave(c.function, c.x, random), c.value, 1e-5F);
  }
  // Equal seeds give equal first draws, which makes the noise value checkable.
  engine::Random a(7);
  engine::Random b(7);
  EXPECT_FLOAT_EQ(FlickeringLightsDimer::Wave(enWaveFunctions::noise, 0.0F, a), 1.0F - 2.0F * b.Value());
}

class DimerTest : public ::testing::Test {
 protected:
  engine::World world;
  engine::Light* light = nullptr;
  FlickeringLightsDimer* dimer = nullptr;

  // Colour and intensity are set before the dimmer starts, because Start takes them as its base.
  // The `light` field stays empty, so these tests also use the fallback to the light on the same
  // object. With the sawtooth, w is simply x * 0.5 + 0.25.
  void SetUp() override {
    engine::Object* o = world.CreateObject("lamp");
    light = o->AddComponent<engine::Light>();
    light->color = engine::Color(0.8F, 0.6F, 0.4F, 1.0F);
    light->intensity = 2.0F;
    dimer = o->AddComponent<FlickeringLightsDimer>();
    dimer->waveFunction = enWaveFunctions::sawtooth;
    dimer->frequency = 1.0F;
    dimer->amplitude = 0.5F;
    dimer->offset = 0.25F;
  }
};

TEST_F(DimerTest, AllChannelsAndIntensityFollowTheWave) {
  dimer->phase = 0.5F;
  world.TickFrames(15, 1.0F / 60.0F);  // time 0.25 s, x = 0.75, w = 0.75 * 0.5 + 0.25
  const float w = 0.625F;
  EXPECT_NEAR(light->intensity, 2.0F * w, 1e-4F);
  EXPECT_NEAR(light->color.r, 0.8F * w, 1e-4F);
  EXPECT_NEAR(light->color.g, 0.6F * w, 1e-4F);
  EXPECT_NEAR(light->color.a, 1.0F * w, 1e-4F);
}

TEST_F(DimerTest, OneChannelKeepsTheOthersAndIntensityCanBeLeftAlone) {
  dimer->colorChannel = enColorchannels::blue;
  dimer->affectsIntensity = false;
  world.TickFrames(1, 0.5F);   // x = 0.5, w = 0.5
  light->color.r = 0.1F;       // someone else tints the light: the dimmer keeps it
  world.TickFrames(1, 0.25F);  // x = 0.75, w = 0.625
  // Scaled from the recorded 0.4, which gives 0.25; scaling the previous frame's 0.2 would give
  // 0.125.
  EXPECT_NEAR(light->color.b, 0.4F * 0.625F, 1e-4F);
  EXPECT_FLOAT_EQ(light->color.r, 0.1F);
  EXPECT_FLOAT_EQ(light->color.g, 0.6F);
  EXPECT_FLOAT_EQ(light->intensity, 2.0F);
}

}  // namespace
}  // namespace game
