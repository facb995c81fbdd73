#pragma once

#include "engine/di/installer.h"

namespace engine {
class Container;
}  // namespace engine

namespace game {

class FirebaseConfigsManager;

/// Binds what the reward windows read: the gift catalogue (content "config/gifts", entries
/// that are unusable reported and left out) and the post-level gift configuration (content
/// "config/gifts_config"; gift names the catalogue does not hold are reported and left out
/// of the cycle). Needs the ContentLibrary bound.
class RewardsInstaller : public engine::Installer {
 public:
  void InstallBindings(engine::Container& container) override;

  /// Lists the remote fields of the reward configurations with the remote values' manager.
  static void RegisterRemote(FirebaseConfigsManager& manager, engine::Container& container);
};

}  // namespace game
