#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/services/ads/ads_error.h"
#include "game/services/ads/ombrix_ads_config.h"
#include "game/services/ads/ombrix_ads_data.h"

namespace engine {
class Container;
}

namespace game {

class IAdsAnalytics;
class IAdsSdk;

/// The one long-lived ads component of a run. It initialises the ads network, keeps the
/// interstitial timer, shows rewarded videos, interstitials and the banner, turns the
/// network's notifications into the callbacks of whoever asked for the ad, and reports
/// every ad event to analytics.
///
/// A rewarded video succeeds only once both the network's "rewarded" and "closed"
/// notifications have arrived, whichever comes first; a video that closes without a reward
/// within one frame is reported as "rewarded_closed". The game is muted while a full-screen
/// ad is on screen and while the application is paused.
///
/// The network (IAdsSdk), analytics (IAdsAnalytics) and the two assets come from the
/// container when the component is injected, or from Initialize when set up by hand.
class AdManager : public engine::Component {
  DEFUSE_COMPONENT(AdManager)

 public:
  using Action = std::function<void()>;
  using ErrorAction = std::function<void(const AdsError&)>;

  /// The mediation app key the network is initialised with; taken from the data asset's
  /// Android key when the component is created.
  std::string YOUR_APP_KEY;
  OmbrixAdsData m_OmbrixAdsData;
  OmbrixAdsConfig m_OmbrixAdsConfigDefaults;

  template <typename T>
  static void DescribeFields(T& t) {
    t("YOUR_APP_KEY", &AdManager::YOUR_APP_KEY)("OmbrixAdsData", &AdManager::m_OmbrixAdsData)(
        "OmbrixAdsConfig", &AdManager::m_OmbrixAdsConfigDefaults);
  }

  /// Seconds counted since the last ad (while SwipeDone).
  static float InterstitialTimer;
  static AdManager* Instance;
  /// The interstitial timer runs only while this is set.
  static bool SwipeDone;
  /// Development switch: rewarded requests succeed at once, interstitials never show.
  static bool IsSkipAd;

  ~AdManager() override;

  void Inject(engine::Container& container) override;
  /// Services for a manager set up by hand; `config` (may be null: the component's own
  /// defaults) and `analytics` (may be null: events are dropped) must outlive it.
  void Initialize(IAdsSdk& sdk, IAdsAnalytics* analytics, OmbrixAdsConfig* config = nullptr);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // ---- requests ------------------------------------------------------------------------
  [[nodiscard]] bool IsRewardedVideoAvailable() const;
  void ShowRewardedVideo(Action closedCommonAction, Action finishedCommonAction, Action finishedSuccessAction,
                         ErrorAction errorAction, const std::string& placement);
  [[nodiscard]] bool IsInterstitialAvailable() const;
  /// Shows an interstitial when the first time-out and the interval since the last ad have
  /// passed and one is ready; returns whether it was shown.
  bool ShowInterstitial(Action onInterstitialClosed, ErrorAction onInterstitialShowError, const std::string& placement);
  /// As ShowInterstitial, without the timing rules (the app-launch interstitial).
  bool ShowInterstitialStartSession(Action onInterstitialClosed, ErrorAction onInterstitialShowError,
                                    const std::string& placement);
  void ShowBanner();
  void HideBanner();
  void ClearInterstitialTimer() { InterstitialTimer = 0; }

  // ---- state ---------------------------------------------------------------------------
  [[nodiscard]] const OmbrixAdsConfig& config() const { return *m_config; }
  [[nodiscard]] bool wasFirstInterstitialCountdown() const { return m_WasFirstInterstitialCountdown; }
  [[nodiscard]] bool isBannerWanted() const { return m_ActiveBanner; }
  [[nodiscard]] IAdsSdk* sdk() const { return m_sdk; }

  engine::Event<bool> OnRewardedVideoAvailabilityChangedEvent;
  engine::Event<> OnInterstitialAdReadyEvent;

 private:
  bool ShowInterstitialNow(const std::string& placement);
  void Send(const std::string& name, const std::vector<std::pair<std::string, std::string>>& parameters = {});
  void Subscribe();
  void Unsubscribe();
  void ReportRewardedSuccess();
  engine::Routine ReportClosedNextFrame(std::string placement);
  engine::Routine LoadInterstitialNextFrame();

  // Network notifications.
  void RewardedVideoAdOpenedEvent();
  void RewardedVideoAdClosedEvent();
  void RewardedVideoAdRewardedEvent(const AdPlacement& placement);
  void RewardedVideoAdShowFailedEvent(const AdsError& error);
  void InterstitialAdShowSucceededEvent();
  void InterstitialAdClosedEvent();
  void InterstitialAdShowFailedEvent(const AdsError& error);
  void InterstitialAdLoadFailedEvent(const AdsError& error);
  void BannerAdLoadedEvent();
  void BannerAdLoadFailedEvent(const AdsError& error);

  IAdsSdk* m_sdk = nullptr;
  std::weak_ptr<char> m_sdkLife;
  IAdsAnalytics* m_analytics = nullptr;
  OmbrixAdsConfig* m_config = &m_OmbrixAdsConfigDefaults;
  bool m_subscribed = false;

  bool m_RewardedVideoAdClosed = false;
  bool m_RewardedVideoAdRewarded = false;
  std::string m_rewardedPlacement;
  Action OnRewardedVideoAdClosedCommonAction;
  Action OnRewardedVideoAdFinishedCommonAction;
  Action OnRewardedVideoAdFinishedSuccessAction;
  ErrorAction OnRewardedVideoAdErrorAction;
  Action OnInterstitialAdClosedCommonAction;
  ErrorAction OnInterstitialAdErrorAction;
  engine::RoutineHandle m_closedReport;
  bool m_ActiveBanner = false;
  bool m_isBannetLoaded = false;
  bool m_WasFirstInterstitialCountdown = false;
  std::string m_InterstitialPlacement;
};

}  // namespace game
