#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

/// Makes the game's sounds from oscillators, noise and envelopes at start-up, so that no
/// sound files ship with the game. Every clip is mono; the same sample rate gives the same
/// samples on every run (the noise comes from a fixed-seed generator).
class ClipSynthesizer {
 public:
  /// "timer_beep", "wire_cut", "click", "switch", "keypad", "removal", "explosion",
  /// "defused", "reward", "hold", "error" and "wrong" (the same sound as "error").
  static std::vector<AudioClip> BuiltInClips(int sampleRate = 44100);
};

}  // namespace engine
