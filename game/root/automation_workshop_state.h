#pragma once

#include "engine/core/serialize.h"

namespace engine {
class Application;
class World;
}  // namespace engine

namespace game {

/// The workshop as automation reports it: whether it is available and shown, the levels of
/// its tracks, the boost, the active tutorial hints (step, pointer shown, the button they
/// point at), and while the room is shown what a player sees of it — the price
/// panels, the counter, the boost bar, the indicator's face, the popup's amounts and live
/// buttons, the last notification and the characters on screen. The income not yet shown
/// (before the popup opens) is deliberately absent.
[[nodiscard]] engine::Json WorkshopState(engine::Application& app);

/// The "clock" command: reads the workshop's wall clock; with "set" (ticks, see UtcClock)
/// or "advance" (seconds, negative turns it back) changes it first.
[[nodiscard]] engine::Json WorkshopClock(engine::Application& app, const engine::Json& request);

}  // namespace game
