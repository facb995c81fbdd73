#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace game {

/// A trigger volume at the edge of a parking board: it reports the object whose collider
/// entered it (a block leaving the board).
class ParkingJamBorder : public engine::Component {
  DEFUSE_COMPONENT(ParkingJamBorder)

 public:
  template <typename T>
  static void DescribeFields(T& /*t*/) {}

  engine::Event<engine::Object&> OnEnter;

  void OnTriggerEnter(engine::Component& other) override;
};

}  // namespace game
