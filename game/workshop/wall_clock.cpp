/*
 * Derives "now" from an origin pair, a tick count and the time-source reading taken with it, so
 * nothing has to be updated each frame. The two halves belong together: Set replaces both, and
 * Advance goes through Set.
 */
#include "game/workshop/wall_clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/world.h"
#include "game/workshop/workshop_data.h"

namespace game {

namespace {

double SystemSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Ticks plus seconds, held within 0…the latest storable instant.
int64_t AddSeconds(int64_t ticks, double seconds) {
  const double moved = static_cast<double>(ticks) + seconds * static_cast<double>(UtcClock::kTicksPerSecond);
  // Negated so that NaN also ends at 0.
  if (!(moved > 0.0)) return 0;
  // Tested before the cast, because converting a double beyond int64_t's range is undefined.
  if (moved >= static_cast<double>(WorkshopData::kMaxTicks)) return WorkshopData::kMaxTicks;
  return static_cast<int64_t>(moved);
}

}  // namespace

WallClock::WallClock(const engine::World* world) : m_world(world) {
  Set(UtcClock::System().NowTicks());
}

double WallClock::ElapsedSeconds() const {
  const double now = m_world ? m_world->time().unscaledTime : SystemSeconds();
  return now - m_originSeconds;
}

int64_t WallClock::NowTicks() const {
  return AddSeconds(m_originTicks, ElapsedSeconds());
}

void WallClock::Set(int64_t ticks) {
  m_originTicks = std::clamp<int64_t>(ticks, 0, WorkshopData::kMaxTicks);
  m_originSeconds = m_world ? m_world->time().unscaledTime : SystemSeconds();
}

void WallClock::Advance(double seconds) {
  // AddSeconds would turn an infinite or NaN step into a jump to one of the clock's limits.
  if (!std::isfinite(seconds)) return;
  Set(AddSeconds(NowTicks(), seconds));
}

}  // namespace game
