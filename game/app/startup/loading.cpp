/*
 * Implements the shared loader type, matched by dynamic cast, and the start-up filter on the
 * loading mode.
 */
#include "game/app/startup/loading.h"

namespace game {

const engine::ComponentType& Loading::StaticType() {
  static const engine::ComponentType type = [] {
    engine::ComponentType t;
    t.name = "Loading";
    t.isInstance = [](const engine::Component& c) { return dynamic_cast<const Loading*>(&c) != nullptr; };
    return t;
  }();
  return type;
}

void Loading::Load(bool onStart) {
  // A request by name passes false and runs in any mode.
  if (onStart && m_loadingMode != LoadingMode::Additive) return;
  Run();
}

}  // namespace game
