#pragma once
// The ads mediation network as the ads controller sees it: requests on one side, the
// network's notifications on the other. A network raises its events on the main thread, in
// the order a real network does (for a rewarded video: opened, started, then ended,
// rewarded and closed in its own order of the last two).

#include <memory>
#include <string>

#include "engine/core/event.h"
#include "game/services/ads/ads_error.h"

namespace game {

/// The three kinds of ad a network is initialised for.
enum class AdUnit {
  RewardedVideo,  // full screen, pays a reward when watched to the end
  Interstitial,   // full screen, between two screens of the game
  Banner,         // a strip at the edge of the screen
};

class IAdsSdk {
 public:
  virtual ~IAdsSdk() = default;

  // ---- set-up -------------------------------------------------------------------------
  virtual void SetAdaptersDebug(bool enabled) = 0;
  virtual void Init(const std::string& appKey, AdUnit unit) = 0;
  virtual void ShouldTrackNetworkState(bool track) = 0;
  /// The application was paused (true) or resumed (false).
  virtual void OnApplicationPause(bool paused) = 0;

  // ---- rewarded video -----------------------------------------------------------------
  [[nodiscard]] virtual bool IsRewardedVideoAvailable() const = 0;
  virtual void ShowRewardedVideo(const std::string& placement) = 0;

  // ---- interstitial -------------------------------------------------------------------
  virtual void LoadInterstitial() = 0;
  [[nodiscard]] virtual bool IsInterstitialReady() const = 0;
  virtual void ShowInterstitial(const std::string& placement) = 0;

  // ---- banner (standard size, bottom of the screen) ------------------------------------
  virtual void LoadBanner() = 0;
  virtual void DisplayBanner() = 0;
  virtual void HideBanner() = 0;

  // ---- notifications ------------------------------------------------------------------
  engine::Event<> onRewardedVideoAdOpened;
  engine::Event<> onRewardedVideoAdClosed;
  engine::Event<bool> onRewardedVideoAvailabilityChanged;
  engine::Event<> onRewardedVideoAdStarted;
  engine::Event<> onRewardedVideoAdEnded;
  engine::Event<const AdPlacement&> onRewardedVideoAdRewarded;
  engine::Event<const AdsError&> onRewardedVideoAdShowFailed;
  engine::Event<> onRewardedVideoAdClicked;

  engine::Event<> onInterstitialAdReady;
  engine::Event<const AdsError&> onInterstitialAdLoadFailed;
  engine::Event<> onInterstitialAdShowSucceeded;
  engine::Event<const AdsError&> onInterstitialAdShowFailed;
  engine::Event<> onInterstitialAdClicked;
  engine::Event<> onInterstitialAdOpened;
  engine::Event<> onInterstitialAdClosed;

  engine::Event<> onBannerAdLoaded;
  engine::Event<const AdsError&> onBannerAdLoadFailed;
  engine::Event<> onBannerAdClicked;
  engine::Event<> onBannerAdScreenPresented;
  engine::Event<> onBannerAdScreenDismissed;
  engine::Event<> onBannerAdLeftApplication;

  /// Watched by listeners that may outlive the network (the network and the world holding
  /// the ads controller are torn down in no fixed order).
  [[nodiscard]] std::weak_ptr<char> Life() const { return m_life; }

 protected:
  IAdsSdk() = default;
  IAdsSdk(const IAdsSdk&) = delete;
  IAdsSdk& operator=(const IAdsSdk&) = delete;

 private:
  std::shared_ptr<char> m_life = std::make_shared<char>(0);
};

}  // namespace game
