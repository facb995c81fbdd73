#pragma once

#include <memory>
#include <string>

#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "game/services/ads/i_ads_sdk.h"
#include "game/services/ads/test_ad_network_settings.h"

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace game {

/// The ads network of desktop and test builds: it fills requests by its settings (always,
/// never, or a seeded ratio) after a load delay, and shows full-screen ads in the window: a
/// dark panel with "Test ad", a countdown, then a close button. A rewarded video is earned
/// when its countdown ends. Its notifications follow the order of a real network.
///
/// The automation driver finishes the ad on screen with Watch (as if watched to the end,
/// then closed), Close (closed early, no reward) or Fail (the show fails).
class TestAdNetwork : public IAdsSdk {
 public:
  /// What is on screen.
  enum class Showing {
    None,
    RewardedVideo,
    Interstitial,
  };

  /// Error codes, as a mediation network would report them.
  static constexpr int kNoFillCode = 509;
  static constexpr int kNothingToShowCode = 520;
  static constexpr int kShowFailedCode = 1022;

  TestAdNetwork(engine::World& world, TestAdNetworkSettings settings);
  ~TestAdNetwork() override;

  [[nodiscard]] const TestAdNetworkSettings& settings() const { return m_settings; }
  void SetSettings(const TestAdNetworkSettings& settings);

  // ---- IAdsSdk --------------------------------------------------------------------------
  void SetAdaptersDebug(bool enabled) override { m_debug = enabled; }
  void Init(const std::string& appKey, AdUnit unit) override;
  void ShouldTrackNetworkState(bool /*track*/) override {}
  void OnApplicationPause(bool paused) override { m_paused = paused; }
  [[nodiscard]] bool IsRewardedVideoAvailable() const override { return m_rewardedAvailable; }
  void ShowRewardedVideo(const std::string& placement) override;
  void LoadInterstitial() override;
  [[nodiscard]] bool IsInterstitialReady() const override { return m_interstitialReady; }
  void ShowInterstitial(const std::string& placement) override;
  void LoadBanner() override;
  void DisplayBanner() override;
  void HideBanner() override;

  // ---- automation -----------------------------------------------------------------------
  /// Finishes the ad on screen as if watched: the reward (for a video), then the close, in
  /// the configured order. False when no ad is on screen.
  bool Watch();
  /// Closes the ad on screen early: no reward unless its countdown had already ended.
  bool Close();
  /// The ad on screen fails to show.
  bool Fail();
  [[nodiscard]] bool IsShowing() const { return m_showing != Showing::None; }
  [[nodiscard]] Showing showing() const { return m_showing; }
  [[nodiscard]] const std::string& placement() const { return m_placement; }
  /// Whether the countdown of the ad on screen has ended (its close button is up).
  [[nodiscard]] bool canClose() const { return m_countdownDone; }
  /// The ad's root object while one is on screen, and the banner strip while it is shown.
  [[nodiscard]] engine::Object* adView() const { return m_view.get(); }
  [[nodiscard]] engine::Object* bannerView() const { return m_banner.get(); }
  [[nodiscard]] bool isBannerLoaded() const { return m_bannerLoaded; }
  [[nodiscard]] bool appPaused() const { return m_paused; }

  /// Draws a fill decision from the settings (exposed so that tests can read the sequence).
  bool DrawFill();

 private:
  void After(double seconds, bool unscaled, std::function<void()> fn);
  void LoadRewarded(double delay);
  void Present(Showing kind, const std::string& placement);
  void Dismiss();
  void OnCountdownTick();
  void OnCountdownEnd();
  void UpdateBannerView();

  engine::World& m_world;
  TestAdNetworkSettings m_settings;
  engine::Random m_random;
  std::shared_ptr<char> m_life = std::make_shared<char>(0);

  bool m_debug = false;
  bool m_paused = false;
  bool m_rewardedInit = false;
  bool m_rewardedAvailable = false;
  bool m_rewardedLoading = false;
  bool m_interstitialReady = false;
  bool m_interstitialLoading = false;
  bool m_bannerLoaded = false;
  bool m_bannerLoading = false;
  bool m_bannerWanted = false;

  Showing m_showing = Showing::None;
  std::string m_placement;
  bool m_countdownDone = false;
  bool m_earned = false;
  int m_secondsLeft = 0;
  uint64_t m_showSerial = 0;  // timers of an ad that has gone do nothing
  engine::Ref<engine::Object> m_view;
  engine::Ref<engine::Object> m_closeButton;
  engine::Ref<engine::Text> m_countdownText;
  engine::Ref<engine::Object> m_banner;
};

}  // namespace game
