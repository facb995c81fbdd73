#pragma once

#include <string>
#include <vector>

#include "engine/di/installer.h"
#include "game/rewards/wheel_gift_config.h"

namespace engine {
class Container;
}  // namespace engine

namespace game {

class FirebaseConfigsManager;
class GiftsResources;

/// Binds what the reward windows read: the gift catalogue (content "config/gifts", entries
/// that are unusable reported and left out) and the post-level gift configuration (content
/// "config/gifts_config"; gift names the catalogue does not hold are reported and left out
/// of the cycle) and the fortune wheels (content "config/wheel_config"; a wheel list naming
/// an unknown gift is refused whole). Needs the ContentLibrary bound.
class RewardsInstaller : public engine::Installer {
 public:
  void InstallBindings(engine::Container& container) override;

  /// Lists the remote fields of the reward configurations with the remote values' manager.
  static void RegisterRemote(FirebaseConfigsManager& manager, engine::Container& container);
  /// Why a wheel list names a gift the catalogue lacks ("" when every name is known).
  [[nodiscard]] static std::string UnknownWheelGifts(const std::vector<PostLevelWheels>& wheels,
                                                     const GiftsResources& resources);
};

}  // namespace game
