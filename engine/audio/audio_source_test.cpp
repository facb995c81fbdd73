/*
 * Exercises a source's playback by counting frames: a test sets fields on the source, ticks the
 * world and then asks whether it still plays and where its clock stands. The counts take a tick as
 * 1/60 s, so they are clip seconds times 60, with some frames of slack where an end is checked.
 * Where the source alone can't show which sounds ended, the tests read the system's voice count.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"

namespace engine {
namespace {

// Every behaviour runs twice: mixed through SDL's dummy driver, and fully silent.
class AudioSourceTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // Has to come before the AudioSystem is built, since SDL picks its driver when audio starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioListener::SetVolume(1.0F);
    // Added before the source, because AudioSystem::Of makes a default system when the world has
    // none yet.
    system = world.AddSystem(std::make_unique<AudioSystem>(AudioSystem::Options{.forceSilent = GetParam()}));
    ASSERT_EQ(system->silent(), GetParam());
    source = world.CreateObject("speaker")->AddComponent<AudioSource>();
  }

  World world;
  AudioSystem* system = nullptr;
  AudioSource* source = nullptr;
};

TEST_P(AudioSourceTest, PlaysForTheClipLengthDividedByPitch) {
  const float length = system->GetClip("defused")->length;  // 0.9 s
  for (float pitch : {1.0F, 2.0F, 0.5F}) {
    SCOPED_TRACE(pitch);
    source->clip = "defused";
    source->pitch = pitch;
    source->Play();
    // At pitch 2 the 0.9 s clip takes 27 frames: after 25 the clock stands at 0.83 s, and 29 are
    // past the end.
    const int frames = static_cast<int>(length / pitch * 60.0F);
    world.TickFrames(frames - 2);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), static_cast<float>(frames - 2) / 60.0F * pitch, 0.02F);
    world.TickFrames(4);
    EXPECT_FALSE(source->isPlaying());
  }
}

TEST_P(AudioSourceTest, PitchChangesTakeEffectWhilePlaying) {
  source->clip = "hold";
  source->loop = false;
  source->Play();
  world.TickFrames(30);  // 0.5 s of 1 s
  source->pitch = 2.0F;  // the rest now takes 0.25 s
  // 13 frames at double speed add 0.43 s, giving 0.93 of 1 s; the next 3 add 0.1 s and pass the
  // end.
  world.TickFrames(13);
  EXPECT_TRUE(source->isPlaying());
  world.TickFrames(3);
  EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceTest, LoopKeepsPlayingAndWrapsItsTime) {
  source->clip = "click";
  source->loop = true;
  source->Play();
  // Two seconds of a 0.03 s clip, so the clock has wrapped many times.
  world.TickFrames(120);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_LT(source->time(), system->GetClip("click")->length);
  source->loop = false;
  world.TickFrames(3);
  EXPECT_FALSE(source->isPlaying()) << "the last pass ends once looping is switched off";
}

TEST_P(AudioSourceTest, StopPauseAndUnPause) {
  source->clip = "explosion";
  source->Play();
  world.TickFrames(12);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  const float held = source->time();
  world.TickFrames(60);
  EXPECT_FLOAT_EQ(source->time(), held);
  source->UnPause();
  world.TickFrames(1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_GT(source->time(), held);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.0F);
}

TEST_P(AudioSourceTest, OneShotsPlayOverTheClipAndStopWithTheSource) {
  source->clip = "hold";
  source->loop = true;
  source->volume = 0.5F;
  source->Play();
  source->PlayOneShot("wire_cut", 0.5F);
  EXPECT_EQ(system->voiceCount(), 2u);
  world.TickFrames(20);  // the cut (0.15 s) is over, the hold goes on
  EXPECT_EQ(system->voiceCount(), 1u);
  source->Stop();
  source->PlayOneShot("explosion");
  EXPECT_TRUE(source->isPlaying()) << "a one-shot counts as playing";
  source->object().SetActive(false);
  EXPECT_EQ(system->voiceCount(), 0u) << "disabling stops everything";
}

TEST_P(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDestroyStops) {
  // Dormant, so that the clip name is in place before the object comes to life.
  Object* o = world.CreateDormant("auto", nullptr, nullptr);
  auto* s = o->AddComponent<AudioSource>();
  s->clip = "timer_beep";
  world.BringToLife(*o);
  EXPECT_TRUE(s->isPlaying());
  world.Destroy(o);
  EXPECT_EQ(system->voiceCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, AudioSourceTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Silent" : "Dummy"; });

}  // namespace
}  // namespace engine
