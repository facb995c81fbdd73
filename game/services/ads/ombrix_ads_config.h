#pragma once
// Pacing of interstitials, tunable remotely. The remote values are whole numbers of seconds
// and counts; each is checked for meaning after parsing (no negative time or count), and a
// rejected value leaves the field as it was.

#include <string>
#include <string_view>
#include <vector>

#include "game/app/remote/i_remote_config.h"

namespace game {

class OmbrixAdsConfig : public IRemoteConfig {
 public:
  static constexpr const char* kFirstKey = "ads_inter_first";
  static constexpr const char* kIntervalKey = "ads_inter_interval";
  static constexpr const char* kBeforeRateUsKey = "ads_inter_show_before_rate_us";
  static constexpr const char* kOnAppStartKey = "ads_inter_start_show";
  static constexpr const char* kAfterSubLevelKey = "ads_inter_after_sublevel";
  static constexpr const char* kStartAfterSessionKey = "ads_inter_start_show_after";

  /// Seconds of play before the first interstitial of a run may show.
  float startInterstitialTimeout = 20;
  /// Seconds between two ads (an interstitial or a rewarded video).
  float interstitialTimeout = 30;
  /// Interstitials may show before the rate-us prompt has been dealt with.
  bool showInterBeforeRateUs = false;
  /// The app-launch interstitial is allowed.
  bool showInterOnAppStart = false;
  /// Defused bombs after which the between-bombs interstitial is offered; 0: after every bomb.
  int showInterAfterSubLevel = 2;
  /// The lowest session number that gets the app-launch interstitial.
  int showInterOnStartAfterSession = 4;

  [[nodiscard]] std::vector<std::string> RemoteKeys() const override;
  RemoteText::Result SetRemote(std::string_view key, std::string_view text) override;
  [[nodiscard]] std::string RemoteValue(std::string_view key) const override;

  template <typename T>
  static void DescribeFields(T& t) {
    t("startInterstitialTimeout", &OmbrixAdsConfig::startInterstitialTimeout)(
        "interstitialTimeout", &OmbrixAdsConfig::interstitialTimeout)("showInterBeforeRateUs",
                                                                      &OmbrixAdsConfig::showInterBeforeRateUs)(
        "showInterOnAppStart", &OmbrixAdsConfig::showInterOnAppStart)("showInterAfterSubLevel",
                                                                      &OmbrixAdsConfig::showInterAfterSubLevel)(
        "showInterOnStartAfterSession", &OmbrixAdsConfig::showInterOnStartAfterSession);
  }
};

}  // namespace game
