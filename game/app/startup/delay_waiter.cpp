/*
 * Turns a world timer of m_seconds into a plain completion signal by replacing its counter with
 * Unit.
 */
#include "game/app/startup/delay_waiter.h"

#include "engine/core/world.h"

namespace game {

DEFUSE_COMPONENT_TYPE(DelayWaiter)

engine::IObservable<engine::Unit> DelayWaiter::Create() {
  return engine::Observable::Timer(world(), m_seconds).Select([](const int64_t&) { return engine::Unit{}; });
}

}  // namespace game
