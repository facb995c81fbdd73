/*
 * Holds the remote rules for interstitial pacing and lists the bound OmbrixAdsConfig with the
 * configuration manager under them. Registration by container resolves the config by type, so its
 * binding must exist first.
 */
#include "game/services/ads/ads_remote_configs.h"

#include <fmt/core.h>

#include "engine/di/container.h"
#include "game/app/remote/firebase_configs_manager.h"
#include "game/services/ads/ombrix_ads_config.h"

namespace game {
namespace {

// Builds a check that returns an empty string for a good value and a message otherwise. The limit
// is inclusive and compared as a double: with a lowest of 1, 1 passes and 0.5 fails. Only the
// pointer `what` is captured, so the text must outlive the check, as a literal does.
RemoteConfigAdapter::Check AtLeast(int lowest, const char* what) {
  return [lowest, what](const nlohmann::json& value) -> std::string {
    if (!value.is_number()) return "expected a number";
    if (value.get<double>() >= lowest) return "";
    return fmt::format("{0} must be at least {1}, found {2}", what, lowest, value.dump());
  };
}

}  // namespace

const RemoteConfigAdapter::Rules& AdsRemoteConfigs::Rules() {
  // OmbrixAdsConfig itself accepts 0 for both checked keys; the minimum of 1 comes from this
  // table.
  static const RemoteConfigAdapter::Rules rules = {
      {
          {OmbrixAdsConfig::kIntervalKey, AtLeast(1, "the time between two ads")},
          {OmbrixAdsConfig::kStartAfterSessionKey, AtLeast(1, "the first session with an app-launch ad")},
      },
      {
          {OmbrixAdsConfig::kFirstKey, RemoteFieldKind::Int},
          {OmbrixAdsConfig::kIntervalKey, RemoteFieldKind::Int},
          {OmbrixAdsConfig::kBeforeRateUsKey, RemoteFieldKind::Bool},
          {OmbrixAdsConfig::kOnAppStartKey, RemoteFieldKind::Bool},
          {OmbrixAdsConfig::kAfterSubLevelKey, RemoteFieldKind::Int},
          {OmbrixAdsConfig::kStartAfterSessionKey, RemoteFieldKind::Int},
      },
  };
  return rules;
}

bool AdsRemoteConfigs::Register(FirebaseConfigsManager& manager, OmbrixAdsConfig& config) {
  return RemoteConfigAdapter::Register(manager, kPath, config, Rules());
}

bool AdsRemoteConfigs::RegisterAll(FirebaseConfigsManager& manager, engine::Container& container) {
  return Register(manager, container.Resolve<OmbrixAdsConfig>());
}

}  // namespace game
