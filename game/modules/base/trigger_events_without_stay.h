#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {
class Collider;
}

namespace game {

/// Relays a trigger volume's enter and exit to code listeners. Nothing is reported while a
/// collider merely stays inside.
class TriggerEventsWithoutStay : public engine::Component {
  DEFUSE_COMPONENT(TriggerEventsWithoutStay)

 public:
  engine::Event<engine::Collider&> onTriggerEntered;
  engine::Event<engine::Collider&> onTriggerExited;

  void OnTriggerEnter(engine::Component& other) override;
  void OnTriggerExit(engine::Component& other) override;
};

}  // namespace game
