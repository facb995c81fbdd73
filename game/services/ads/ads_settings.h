#pragma once
// The ads data asset ("config/ads"): pacing defaults, the outside identifiers and the test
// network's settings, in one file. Missing sections keep their defaults.

#include "game/services/ads/ombrix_ads_config.h"
#include "game/services/ads/ombrix_ads_data.h"
#include "game/services/ads/test_ad_network_settings.h"

namespace game {

struct AdsSettings {
  static constexpr const char* kAssetPath = "config/ads";

  OmbrixAdsConfig config;
  OmbrixAdsData data;
  TestAdNetworkSettings testNetwork;

  template <typename T>
  static void DescribeFields(T& t) {
    t("config", &AdsSettings::config)("data", &AdsSettings::data)("testNetwork", &AdsSettings::testNetwork);
  }
};

}  // namespace game
