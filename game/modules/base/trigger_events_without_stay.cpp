/*
 * Passes on a trigger volume's enter and exit callbacks as events, but only when the other
 * component is a Collider; anything else is dropped silently.
 */
#include "game/modules/base/trigger_events_without_stay.h"

#include "engine/physics/collider.h"

namespace game {

DEFUSE_COMPONENT_TYPE(TriggerEventsWithoutStay)

void TriggerEventsWithoutStay::OnTriggerEnter(engine::Component& other) {
  if (auto* collider = dynamic_cast<engine::Collider*>(&other)) onTriggerEntered.Invoke(*collider);
}

void TriggerEventsWithoutStay::OnTriggerExit(engine::Component& other) {
  if (auto* collider = dynamic_cast<engine::Collider*>(&other)) onTriggerExited.Invoke(*collider);
}

}  // namespace game
