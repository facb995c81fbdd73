#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A sound held in memory: signed 16-bit PCM, channels interleaved.
struct AudioClip {
  std::string name;
  std::vector<int16_t> samples;
  int sampleRate = 44100;
  int channels = 1;
  /// Seconds of sound at pitch 1.
  float length = 0.0F;

  [[nodiscard]] size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

}  // namespace engine
