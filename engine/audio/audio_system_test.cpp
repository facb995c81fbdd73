/*
 * Checks the audio system directly: which output it opens, how volumes combine, and what pausing
 * or replacing a clip does to voices. Most tests take the system from a fresh world through
 * AudioSystem::Of and play without an owning source, so a voice keeps the settings given to Play.
 * The environment variable and the listener volume are shared by the whole process, and the
 * fixture therefore resets both around each test.
 */
#include "engine/audio/audio_system.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"

namespace engine {
namespace {

class AudioSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioListener::SetVolume(1.0F);
  }
  void TearDown() override {
    // Undoes the driver name one test sets, so that later tests in the process don't inherit it.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioListener::SetVolume(1.0F);
  }
};

TEST_F(AudioSystemTest, OpensTheDummyDriverAndFallsBackToItFromAMissingOne) {
  {
    AudioSystem system;
    EXPECT_EQ(system.mode(), AudioSystem::Mode::Dummy);
  }
  // Takes effect because the block above has destroyed its system, which shut SDL audio down; the
  // next start picks a driver anew.
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  {
    AudioSystem system;
    EXPECT_EQ(system.mode(), AudioSystem::Mode::Dummy) << "retried with the dummy driver";
    // The clips are synthesised apart from the device, so they are there whichever driver opened.
    EXPECT_NE(system.GetClip("explosion"), nullptr);
  }
  AudioSystem silent(AudioSystem::Options{.forceSilent = true});
  EXPECT_TRUE(silent.silent());
}

TEST_F(AudioSystemTest, OutputVolumeCombinesSourceMuteListenerAndListenerState) {
  struct Case {
    float sourceVolume;
    bool mute;
    float listenerVolume;
    bool listenerEnabled;
    float expected;
  };
  // The last two rows go past 1 on one side each and are clamped; the third multiplies 0.5 by 0.5.
  const Case cases[] = {
      {1.0F, false, 1.0F, true, 1.0F}, {0.5F, false, 1.0F, true, 0.5F}, {0.5F, false, 0.5F, true, 0.25F},
      {0.5F, true, 1.0F, true, 0.0F},  {1.0F, false, 0.0F, true, 0.0F}, {1.0F, false, 1.0F, false, 0.0F},
      {2.0F, false, 1.0F, true, 1.0F}, {1.0F, false, 3.0F, true, 1.0F},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sourceVolume << " mute " << c.mute << " listener " << c.listenerVolume
                                    << (c.listenerEnabled ? " on" : " off"));
    World world;
    AudioSystem& system = AudioSystem::Of(world);
    Object* camera = world.CreateObject("camera");
    auto* listener = camera->AddComponent<AudioListener>();
    // A listener that exists but is disabled mutes the output, whereas a world with no listener at
    // all would be heard.
    listener->SetEnabled(c.listenerEnabled);
    system.SetListenerVolume(c.listenerVolume);
    const VoiceId v = system.Play("hold", {c.sourceVolume, 1.0F, true, c.mute});
    EXPECT_FLOAT_EQ(system.OutputVolume(v), c.expected);
    EXPECT_TRUE(system.IsPlaying(v)) << "muting is not stopping";
  }
  EXPECT_EQ(AudioSystem::MixerVolume(0.5F), 64);
  EXPECT_EQ(AudioSystem::MixerVolume(1.0F), 128);
  EXPECT_EQ(AudioSystem::MixerVolume(-1.0F), 0);
}

TEST_F(AudioSystemTest, ApplicationPauseHoldsEveryVoiceAndItsClock) {
  World world;
  AudioSystem& system = AudioSystem::Of(world);
  // Two seconds long, so the 60 unpaused frames end at 1 s with the voice still going.
  const VoiceId v = system.Play("explosion", {});
  world.TickFrames(30);
  const float before = system.TimeOf(v);
  EXPECT_NEAR(before, 0.5F, 0.02F);
  world.SetApplicationPaused(true);
  EXPECT_FALSE(system.IsPlaying(v));
  world.TickFrames(30);
  EXPECT_FLOAT_EQ(system.TimeOf(v), before);
  world.SetApplicationPaused(false);
  world.TickFrames(30);
  EXPECT_NEAR(system.TimeOf(v), 1.0F, 0.02F);
  EXPECT_TRUE(system.IsPlaying(v));
}

TEST_F(AudioSystemTest, UnknownClipsAndReplacedClips) {
  World world;
  AudioSystem& system = AudioSystem::Of(world);
  EXPECT_EQ(system.Play("no_such_clip", {}), 0u);
  const VoiceId v = system.Play("click", {});
  // The length given as 0 is replaced by AddClip with 4410 / 44100 = 0.1 s.
  AudioClip tone{"click", std::vector<int16_t>(4410, 1000), 44100, 1, 0.0F};
  system.AddClip(tone);
  EXPECT_FALSE(system.Exists(v)) << "voices of a replaced clip stop";
  EXPECT_NEAR(system.GetClip("click")->length, 0.1F, 1e-6F);
}

}  // namespace
}  // namespace engine
