#pragma once

#include <cstdint>

namespace engine {

/// Frame timing, read by components through world.time().
struct Time {
  float deltaTime = 0.0F;          // scaled seconds of the current frame
  float unscaledDeltaTime = 0.0F;  // real seconds of the current frame
  double time = 0.0;               // scaled seconds since start
  double unscaledTime = 0.0;       // unscaled seconds since start
  double realtimeSinceStartup = 0.0;
  float timeScale = 1.0F;
  uint64_t frameCount = 0;
  int targetFrameRate = 60;
  bool vSync = true;
};

}  // namespace engine
