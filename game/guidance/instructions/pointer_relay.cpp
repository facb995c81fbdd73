/*
 * Each handler raises its own event with the pointer data unchanged and keeps nothing between
 * calls.
 */
#include "game/guidance/instructions/pointer_relay.h"

namespace game {

void PointerRelay::OnPointerDown(const engine::PointerEventData& eventData) {
  onPointerDown.Invoke(eventData);
}

void PointerRelay::OnPointerUp(const engine::PointerEventData& eventData) {
  onPointerUp.Invoke(eventData);
}

DEFUSE_COMPONENT_TYPE(PointerRelay)

}  // namespace game
