/*
 * Passes a trigger entry on to the listeners of OnEnter as the entering object.
 */
#include "game/modules/parking/parking_jam_border.h"

#include "engine/core/object.h"

namespace game {

void ParkingJamBorder::OnTriggerEnter(engine::Component& other) {
  OnEnter(other.object());
}

DEFUSE_COMPONENT_TYPE(ParkingJamBorder)

}  // namespace game
