#pragma once
// Where the ads controller reports its events ("rewarded_start", "interstitial_show",
// "banner_failed", ...). The analytics fan-out implements it and adds its common
// parameters; the ads controller only names the event and its own parameters.

#include <string>
#include <utility>
#include <vector>

namespace game {

/// Parameters of one ads event, in the order they are given.
using AdsEventParams = std::vector<std::pair<std::string, std::string>>;

class IAdsAnalytics {
 public:
  virtual ~IAdsAnalytics() = default;
  virtual void SendAdsEvent(const std::string& eventName, const AdsEventParams& parameters) = 0;

 protected:
  IAdsAnalytics() = default;
  IAdsAnalytics(const IAdsAnalytics&) = default;
  IAdsAnalytics& operator=(const IAdsAnalytics&) = default;
};

}  // namespace game
