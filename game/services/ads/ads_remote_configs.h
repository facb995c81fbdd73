#pragma once
// The ads side's part in remote configuration: interstitial pacing ("ads_inter_*") can be
// replaced remotely, with checks of what its values mean for play on top of their parsing.

#include "game/app/remote/remote_config_adapter.h"

namespace engine {
class Container;
}

namespace game {

class FirebaseConfigsManager;
class OmbrixAdsConfig;

class AdsRemoteConfigs {
 public:
  /// The content path the pacing is listed under.
  static constexpr const char* kPath = "config/ads";

  /// The time between two ads must be at least one second (none would put an ad at every
  /// opportunity) and the first app-launch interstitial goes to session 1 at the earliest;
  /// the numbers are reported as numbers and the switches as flags.
  [[nodiscard]] static const RemoteConfigAdapter::Rules& Rules();

  /// Lists `config` under kPath with the ads rules; false when the path is already listed.
  static bool Register(FirebaseConfigsManager& manager, OmbrixAdsConfig& config);
  /// Lists the pacing bound in `container` (AdsInstaller's).
  static bool RegisterAll(FirebaseConfigsManager& manager, engine::Container& container);
};

}  // namespace game
