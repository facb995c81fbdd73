#pragma once
// Test helper for work that takes real time on another thread (HTTP requests, fetches):
// runs frames, which deliver the results on the main thread, until `done` or a limit.

#include <chrono>
#include <thread>

#include "engine/core/world.h"

namespace engine::testing {

/// True when `done` held before `limit` of real time passed.
template <typename Done>
bool PumpUntil(World& world, Done done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    world.TickFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace engine::testing
