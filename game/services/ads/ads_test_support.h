#pragma once
// Test doubles of the ads tests: a scripted ads network, an analytics recorder, and a
// headless world holding the run's ads object.

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "game/services/ads/ad_manager.h"
#include "game/services/ads/i_ads_analytics.h"
#include "game/services/ads/i_ads_sdk.h"
#include "game/services/ads/ombrix_ads_manager.h"
#include "game/services/ads/ombrix_ads_manager_proxy.h"

namespace game::testing {

/// A network whose state the test sets and whose notifications the test raises.
class ScriptedAdsSdk : public IAdsSdk {
 public:
  void SetAdaptersDebug(bool /*enabled*/) override {}
  void Init(const std::string& /*appKey*/, AdUnit unit) override { inits.push_back(unit); }
  void ShouldTrackNetworkState(bool /*track*/) override {}
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
  [[nodiscard]] bool IsRewardedVideoAvailable() const override { return rewardedAvailable; }
  void ShowRewardedVideo(const std::string& placement) override { rewardedShows.push_back(placement); }
  void LoadInterstitial() override { ++interstitialLoads; }
  [[nodiscard]] bool IsInterstitialReady() const override { return interstitialReady; }
  void ShowInterstitial(const std::string& placement) override { interstitialShows.push_back(placement); }
  void LoadBanner() override { ++bannerLoads; }
  void DisplayBanner() override { ++bannerDisplays; }
  void HideBanner() override { ++bannerHides; }

  bool rewardedAvailable = true;
  bool interstitialReady = true;
  std::vector<AdUnit> inits;
  std::vector<bool> pauses;
  std::vector<std::string> rewardedShows;
  std::vector<std::string> interstitialShows;
  int interstitialLoads = 0;
  int bannerLoads = 0;
  int bannerDisplays = 0;
  int bannerHides = 0;
};

/// Records every ads event as "name(key=value,...)".
class RecordingAdsAnalytics : public IAdsAnalytics {
 public:
  void SendAdsEvent(const std::string& eventName, const AdsEventParams& parameters) override {
    std::string text = eventName + "(";
    for (size_t i = 0; i < parameters.size(); ++i) {
      text += (i ? "," : "") + parameters[i].first + "=" + parameters[i].second;
    }
    events.push_back(text + ")");
  }
  [[nodiscard]] int Count(const std::string& prefix) const {
    int n = 0;
    for (const auto& e : events) n += e.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
  std::vector<std::string> events;
};

/// A world with the ads object (AdManager and OmbrixAdsManager) over a network `N`,
/// started (its first frame has run). The ads components are served by the world's own
/// container; a test that gives the world another one serves them from it with ServeFrom.
template <typename Network>
class AdsWorld {
 public:
  template <typename... Args>
  explicit AdsWorld(Args&&... networkArgs) : network(MakeNetwork(world, std::forward<Args>(networkArgs)...)) {
    AdManager::IsSkipAd = false;
    engine::AudioListener::SetVolume(1.0F);
    world.SetContainer(&container);
    engine::Object* ads = world.CreateObject("Ads");
    manager = ads->AddComponent<AdManager>();
    manager->Initialize(network, &analytics, &config);
    facade = ads->AddComponent<OmbrixAdsManager>();
    world.TickFrames(1);
  }
  ~AdsWorld() {
    AdManager::IsSkipAd = false;
    engine::AudioListener::SetVolume(1.0F);
  }
  AdsWorld(const AdsWorld&) = delete;
  AdsWorld& operator=(const AdsWorld&) = delete;

  void ServeFrom(engine::Container& other) const {
    other.BindComponent<AdManager>(*manager);
    other.BindComponent<OmbrixAdsManager>(*facade);
  }

  // Networks that draw into the world take it as their first argument.
  template <typename... Args>
  static Network MakeNetwork(engine::World& w, Args&&... args) {
    if constexpr (std::is_constructible_v<Network, engine::World&, Args...>) {
      return Network(w, std::forward<Args>(args)...);
    } else {
      return Network(std::forward<Args>(args)...);
    }
  }

  engine::Container container;
  engine::World world;
  Network network;
  RecordingAdsAnalytics analytics;
  OmbrixAdsConfig config;
  AdManager* manager = nullptr;
  OmbrixAdsManager* facade = nullptr;
};

/// What the caller's callbacks of one request saw, in order.
struct CallbackLog {
  std::vector<std::string> calls;
  std::vector<AdsError> errors;
  AdManager::Action Closed() {
    return [this] { calls.emplace_back("closed"); };
  }
  AdManager::Action Finished() {
    return [this] { calls.emplace_back("finished"); };
  }
  AdManager::Action Success() {
    return [this] { calls.emplace_back("success"); };
  }
  AdManager::ErrorAction Error() {
    return [this](const AdsError& e) {
      calls.emplace_back("error");
      errors.push_back(e);
    };
  }
  [[nodiscard]] int Count(const std::string& name) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
  }
};

}  // namespace game::testing
