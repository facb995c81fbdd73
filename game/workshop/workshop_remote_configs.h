#pragma once

namespace engine {
class Container;
}

namespace game {

class FirebaseConfigsManager;

/// The workshop's tables in remote configuration: each listed under its content path.
/// Level tables whose levels do not run 1, 2, 3 … or that hold a negative number, a
/// character id that names no character, and scalars outside their bounds are refused as
/// parse failures (the previous value stays).
class WorkshopRemoteConfigs {
 public:
  static void RegisterAll(FirebaseConfigsManager& manager, engine::Container& container);
};

}  // namespace game
