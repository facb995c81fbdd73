#pragma once
// Identifiers of the outside services behind ads and attribution, chosen per build.

#include <string>

namespace game {

struct OmbrixAdsData {
  /// The store package identifier.
  std::string BundleID;
  /// The app's numeric identifier in the iOS store (10 digits).
  std::string AppstoreAppID;
  /// Developer keys of the attribution service (22 letters and digits each).
  std::string AttributionAndroidKey;
  std::string AttributionIosKey;
  /// App keys of the ads mediation service (8 hexadecimal digits each).
  std::string MediationAndroidKey;
  std::string MediationIosKey;
  /// Application identifiers of an ad network; empty unless a build needs them.
  std::string AdNetworkIosApplicationId;
  std::string AdNetworkAndroidApplicationId;

  template <typename T>
  static void DescribeFields(T& t) {
    t("BundleID", &OmbrixAdsData::BundleID)("AppstoreAppID", &OmbrixAdsData::AppstoreAppID)(
        "AttributionAndroidKey", &OmbrixAdsData::AttributionAndroidKey)("AttributionIosKey",
                                                                        &OmbrixAdsData::AttributionIosKey)(
        "MediationAndroidKey", &OmbrixAdsData::MediationAndroidKey)("MediationIosKey", &OmbrixAdsData::MediationIosKey)(
        "AdNetworkIosApplicationId", &OmbrixAdsData::AdNetworkIosApplicationId)(
        "AdNetworkAndroidApplicationId", &OmbrixAdsData::AdNetworkAndroidApplicationId);
  }
};

}  // namespace game
