/*
 * Describes the abstract waiter to the component system, matching by dynamic_cast so that any
 * derived waiter counts as one.
 */
#include "game/app/startup/waiting.h"

namespace game {

const engine::ComponentType& Waiting::StaticType() {
  static const engine::ComponentType type = [] {
    engine::ComponentType t;
    t.name = "Waiting";
    t.isInstance = [](const engine::Component& c) { return dynamic_cast<const Waiting*>(&c) != nullptr; };
    return t;
  }();
  return type;
}

}  // namespace game
