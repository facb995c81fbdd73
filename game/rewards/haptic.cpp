/*
 * Funnels the three Vibrate overloads into the one taking milliseconds, which finds the device and
 * passes the duration on. The container, the device and the lookup flag sit in one static state
 * shared by all calls.
 */
#include "game/rewards/haptic.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/di/container.h"

namespace game {

namespace {

struct HapticState {
  engine::Container* container = nullptr;
  engine::Device* device = nullptr;
  bool looked = false;
};

HapticState& State() {
  static HapticState state;
  return state;
}

}  // namespace

void Haptic::Initialize(engine::Container& container) {
  State() = HapticState{&container, nullptr, false};
}

void Haptic::Reset() {
  State() = HapticState{};
}

engine::Device* Haptic::Device() {
  HapticState& state = State();
  // The flag is set only once there is a container, so a call before Initialize does not use up
  // the lookup. A failed lookup is remembered until Initialize or Reset.
  if (!state.looked && state.container) {
    state.looked = true;
    state.device = state.container->TryResolve<engine::Device>();
  }
  return state.device;
}

void Haptic::Vibrate() {
  Vibrate(kDefaultMilliseconds);
}

void Haptic::Vibrate(int64_t milliseconds) {
  if (milliseconds <= 0) return;
  engine::Device* device = Device();
  if (!device) {
    engine::log::Debug("Haptic: {} {} ms (no device)", vibrateMethodName, milliseconds);
    return;
  }
  // Clamped before the cast, so a huge duration cannot wrap to a negative int.
  device->Vibrate(static_cast<int>(std::min<int64_t>(milliseconds, std::numeric_limits<int>::max())));
}

void Haptic::Vibrate(const std::vector<int64_t>& pattern, int32_t /*repeat*/) {
  int64_t buzzing = 0;
  // Odd indices are the buzzes: {100, 30, 50, 20} gives 30 + 20 = 50. Negative entries count as 0,
  // and a total of 0 stops in the overload below.
  for (size_t i = 1; i < pattern.size(); i += 2) buzzing += std::max<int64_t>(pattern[i], 0);
  Vibrate(buzzing);
}

void Haptic::Cancel() {
  engine::log::Debug("Haptic: {}", cancelMethodName);
}

}  // namespace game
