#include "game/levels/input/press_over_ui.h"

#include "engine/core/world.h"
#include "engine/ui/event_system.h"

namespace game {

bool IsPressOverUi(engine::World& world) {
  const engine::EventSystem& events = engine::EventSystem::Of(world);
  // The event system's pointer test is itself a ray cast through every canvas at the
  // mouse position, so it also answers for a held or freshly pressed button there.
  if (events.IsPointerOverUI()) return true;
  for (const engine::Touch& touch : world.input().touches()) {
    if (events.IsPointerOverUI(touch.fingerId)) return true;
  }
  return false;
}

}  // namespace game
