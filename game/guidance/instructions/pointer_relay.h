#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/pointer_event_data.h"

namespace game {

/// Passes the presses and releases that the UI event system delivers to its object on to
/// code listeners. The object needs a raycast-target graphic (an invisible Graphic will do)
/// for pointers to reach it. A release is only heard from a pointer whose press this object
/// took, so a finger that lands elsewhere and slides over it raises nothing.
class PointerRelay : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
  DEFUSE_COMPONENT(PointerRelay)

 public:
  engine::Event<const engine::PointerEventData&> onPointerDown;
  engine::Event<const engine::PointerEventData&> onPointerUp;

  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;
};

}  // namespace game
