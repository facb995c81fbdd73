// The level's feedback: the hand hints on a level world, and the module sounds on a bare
// audio source.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/testing/log_capture.h"
#include "game/app/profile/user.h"
#include "game/levels/controller/level_feedback.h"
#include "game/levels/controller/level_test_fixtures.h"

namespace game {
namespace {

// Gives the shared controller fixture a suite name of its own; it adds no state.
class LevelFeedbackTest : public testing::BombGameManagerTest {};

TEST_F(LevelFeedbackTest, AHandHintShowsAfterTheDelayWithoutATouch) {
  Start(3, R"("modulesToSolve": 2)");
  // 4.5 s stays under the 5 s delay, and the next second takes the total to about 5.5 s, past it.
  w.harness.TickSeconds(4.5);
  EXPECT_EQ(w.hintsShown(), 0);
  w.harness.TickSeconds(1.0);
  EXPECT_EQ(w.hintsShown(), 1) << "one hint after 5 s without a touch";

  StartPlay();
  EXPECT_EQ(w.hintsShown(), 0) << "the first press hides it";
  w.harness.TickSeconds(3.0);
  w.harness.PressAt({5.0F, 5.0F});  // a touch that is held keeps the hint away
  // Three seconds before the press plus four held make seven, more than the delay, so the hint
  // stays away only if the held touch keeps renewing the wait.
  w.harness.TickSeconds(4.0);
  EXPECT_EQ(w.hintsShown(), 0);
  w.harness.ReleaseAt({5.0F, 5.0F});
  // The wait starts over from the release, so this needs a full delay of its own.
  w.harness.TickSeconds(5.5);
  EXPECT_EQ(w.hintsShown(), 1);
  // The timer routine ends after showing one hint, so a further 6 s neither adds a second nor
  // removes the first.
  w.harness.TickSeconds(6.0);
  EXPECT_EQ(w.hintsShown(), 1) << "a hint stays on screen until the next touch";
}

/// The feedback on its own, over a bare bomb audio source and music source.
class LevelFeedbackSoundTest : public ::testing::Test {
 protected:
  LevelFeedbackSoundTest() {
    audio = world.AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioSystem::Options{.forceSilent = true}));
    engine::Object* speaker = world.CreateObject("BombAudio");
    source = speaker->AddComponent<engine::AudioSource>();
    bombAudio = speaker;
    engine::Object* player = world.CreateObject("Music");
    musicSource = player->AddComponent<engine::AudioSource>();
    music = player;
    // Scene holds references to these fixture members, not copies, so they must outlive the
    // feedback. The camera reference and the hint list stay empty because these tests use neither.
    feedback.emplace(*source, random, LevelFeedback::Scene{bombAudio, music, mainCamera, hints, defaultMusicVolume});
    // No device is bound, which makes any vibration call a no-op.
    feedback->Bind(&user, nullptr);
  }

  engine::World world;
  engine::AudioSystem* audio = nullptr;
  engine::AudioSource* source = nullptr;
  engine::AudioSource* musicSource = nullptr;
  engine::Ref<engine::Object> bombAudio, music, mainCamera;
  std::vector<engine::Ref<engine::Object>> hints;
  float defaultMusicVolume = 0.5F;
  engine::Random random;
  User user;
  // Built late because it needs the audio source as its owner, which exists only once the
  // constructor body has run. Declared last, it is destroyed before the members it refers to.
  std::optional<LevelFeedback> feedback;
};

TEST_F(LevelFeedbackSoundTest, EachModuleSoundPlaysItsClipOnceAndOnlyWithSoundOn) {
  // The clips the modules have always been heard with.
  const std::pair<const char*, const char*> sounds[] = {
      {"wire_cut", "wire_cut"}, {"button", "click"}, {"switch", "switch"}, {"remove", "removal"}, {"keypad", "keypad"},
  };
  for (const auto& [name, clip] : sounds) {
    SCOPED_TRACE(name);
    EXPECT_EQ(LevelFeedback::ModuleSoundClip(name), clip);
    EXPECT_NE(audio->GetClip(clip), nullptr) << "a clip the game synthesises";
    user.GetUserModel().SoundEnabled = true;
    // Voices from earlier rounds may still be counted, so each round compares with its own
    // starting count instead of a fixed number.
    const size_t before = audio->voiceCount();
    feedback->PlayModuleSound(name);
    EXPECT_EQ(audio->voiceCount(), before + 1);
    user.GetUserModel().SoundEnabled = false;
    feedback->PlayModuleSound(name);
    EXPECT_EQ(audio->voiceCount(), before + 1) << "nothing plays with sound off";
  }
}

TEST_F(LevelFeedbackSoundTest, AnUnknownModuleSoundIsLoggedAndPlaysNothing) {
  engine::testing::LogCapture log(engine::log::Level::Warning);
  feedback->PlayModuleSound("whistle");
  EXPECT_TRUE(LevelFeedback::ModuleSoundClip("whistle").empty());
  EXPECT_EQ(audio->voiceCount(), 0U);
  // The direct ModuleSoundClip call above does not log, so the single warning comes from
  // PlayModuleSound.
  EXPECT_EQ(log.Count("no module sound 'whistle'"), 1);
}

TEST_F(LevelFeedbackSoundTest, TheMusicPlaysAtItsShareOfTheDefaultAndFallsSilentWithSoundOff) {
  struct Case {
    bool sound;
    float share;
    float volume;
  };
  // With the default of 0.5, a share of 0.5 gives 0.25. The silent case comes last, when the
  // source still holds 0.25, so it shows that zero is really written.
  for (const Case& k : {Case{true, 1.0F, 0.5F}, Case{true, 0.5F, 0.25F}, Case{false, 1.0F, 0.0F}}) {
    user.GetUserModel().SoundEnabled = k.sound;
    feedback->SetMusicVolume(k.share);
    EXPECT_FLOAT_EQ(musicSource->volume, k.volume) << k.sound << " " << k.share;
  }
}

}  // namespace
}  // namespace game
