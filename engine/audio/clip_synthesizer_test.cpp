/*
 * Checks the built-in clips as data, without playing them. One test looks up each sound by name
 * and checks its format, length and peak; the other compares two separate runs and examines the
 * loop point of the hold tone.
 */
#include "engine/audio/clip_synthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace engine {
namespace {

TEST(ClipSynthesizerTest, EveryGameSoundExistsAndIsAudible) {
  const auto clips = ClipSynthesizer::BuiltInClips(22050);
  for (const char* name : {"timer_beep", "wire_cut", "click", "switch", "keypad", "removal", "explosion", "defused",
                           "reward", "hold", "error", "wrong"}) {
    SCOPED_TRACE(name);
    auto it = std::find_if(clips.begin(), clips.end(), [&](const AudioClip& c) { return c.name == name; });
    ASSERT_NE(it, clips.end());
    EXPECT_EQ(it->sampleRate, 22050);
    EXPECT_EQ(it->channels, 1);
    ASSERT_GT(it->frames(), 100u);
    EXPECT_NEAR(it->length, static_cast<float>(it->frames()) / 22050.0F, 1e-6F);
    int peak = 0;
    // Widening to int lets a sample of -32768 count as 32768, so the upper bound below catches
    // clipping on the negative side as well as at 32767.
    for (int16_t s : it->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 20000) << "normalised near full scale";
    EXPECT_LT(peak, 32767) << "with headroom, never clipped";
  }
}

TEST(ClipSynthesizerTest, HoldToneLoopsWithoutASeamAndNoiseIsReproducible) {
  const auto a = ClipSynthesizer::BuiltInClips(44100);
  const auto b = ClipSynthesizer::BuiltInClips(44100);
  // Vector equality compares length and every sample, so even a one-step difference in the noise
  // fails.
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].samples, b[i].samples) << a[i].name;
  auto hold = std::find_if(a.begin(), a.end(), [](const AudioClip& c) { return c.name == "hold"; });
  ASSERT_NE(hold, a.end());
  // The step from the last sample back to the first is no bigger than any step inside.
  const int wrap = std::abs(hold->samples.front() - hold->samples.back());
  // The largest inner step serves as the limit because a tone's own slope sets how big a jump
  // sounds normal.
  int largest = 0;
  for (size_t i = 1; i < hold->samples.size(); ++i)
    largest = std::max(largest, std::abs(hold->samples[i] - hold->samples[i - 1]));
  EXPECT_LE(wrap, largest);
}

}  // namespace
}  // namespace engine
