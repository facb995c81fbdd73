/*
 * Stands between the game and the ads network: a request stores the caller's callbacks and passes
 * the ad on, and later network notifications run those callbacks, adjust the sound and send
 * analytics. One instance claims the static pointer in Awake; a second one destroys itself there.
 * Services must be in place before Start, which initialises the network and lets the timer run.
 * The static timer ties the ad kinds together, since a closing rewarded video or interstitial sets
 * it back to zero and so delays the next timed interstitial. Subscriptions follow the enabled
 * state of the component.
 */
#include "game/services/ads/ad_manager.h"

#include <utility>

#include "engine/audio/audio_listener.h"
#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "game/services/ads/destroy_duplicate.h"
#include "game/services/ads/i_ads_analytics.h"
#include "game/services/ads/i_ads_sdk.h"

namespace game {

DEFUSE_COMPONENT_TYPE(AdManager)

float AdManager::InterstitialTimer = 0;
AdManager* AdManager::Instance = nullptr;
bool AdManager::SwipeDone = false;
bool AdManager::IsSkipAd = false;

namespace {

// Runs a one-shot callback: the stored copy is forgotten before it runs, so a callback that
// asks for the next ad stores its own callbacks without being overwritten afterwards.
template <typename F, typename... Args>
void RunOnce(F& stored, Args&&... args) {
  // A moved-from std::function is left in an unspecified state, so the assignment on the next line
  // is what guarantees that the stored copy is empty.
  F callback = std::move(stored);
  stored = nullptr;
  if (callback) callback(std::forward<Args>(args)...);
}

}  // namespace

AdManager::~AdManager() {
  // Only the holder clears the pointer, so a duplicate being destroyed leaves the real instance
  // registered.
  if (Instance == this) Instance = nullptr;
}

void AdManager::Inject(engine::Container& container) {
  // All optional: a manager set up by hand gets its network through Initialize.
  if (auto* sdk = container.Optional<IAdsSdk>()) {
    m_sdk = sdk;
    // The raw pointer cannot tell whether the network still exists; this weak handle can, and
    // Unsubscribe asks it before touching the network.
    m_sdkLife = sdk->Life();
  }
  if (auto* analytics = container.Optional<IAdsAnalytics>()) m_analytics = analytics;
  if (auto* config = container.Optional<OmbrixAdsConfig>()) m_config = config;
  // Awake copies the app key out of this data, so injection has to come first for the container's
  // key to be used.
  if (auto* data = container.Optional<OmbrixAdsData>()) m_OmbrixAdsData = *data;
}

void AdManager::Initialize(IAdsSdk& sdk, IAdsAnalytics* analytics, OmbrixAdsConfig* config) {
  // The old network must be left before m_sdk changes, because Unsubscribe works on the current
  // pointer. An active component that had no network when it was enabled subscribes here for the
  // first time.
  const bool wasSubscribed = m_subscribed;
  if (wasSubscribed) Unsubscribe();
  m_sdk = &sdk;
  m_sdkLife = sdk.Life();
  m_analytics = analytics;
  m_config = config ? config : &m_OmbrixAdsConfigDefaults;
  if (wasSubscribed || isActiveAndEnabled()) Subscribe();
}

void AdManager::Awake() {
  YOUR_APP_KEY = m_OmbrixAdsData.MediationAndroidKey;
  // The duplicate leaves before it can rebind the container or reset the shared timer. OnEnable,
  // Start and Update compare against Instance as well, so it stays idle until it is gone.
  if (Instance && Instance != this) {
    DestroyDuplicate(*this, &object());
    return;
  }
  Instance = this;
  if (engine::Container* container = world().container()) container->BindComponent<AdManager>(*this);
  // The timer and the first time-out belong to one run of the game, which starts here.
  InterstitialTimer = 0;
  // Holds the timer at zero until Start, or an interstitial request that gets past the skip
  // switch, sets it again.
  SwipeDone = false;
  if (!object().parent()) world().DontDestroyOnLoad(&object());
}

void AdManager::OnEnable() {
  // Relies on Awake having claimed Instance already. Without a network, Subscribe does nothing and
  // Initialize catches up later.
  if (Instance == this) Subscribe();
}

void AdManager::OnDisable() {
  Unsubscribe();
}

void AdManager::OnDestroy() {
  Unsubscribe();
  if (Instance == this) Instance = nullptr;
}

void AdManager::Start() {
  if (Instance != this) return;
  DEFUSE_CHECK(m_sdk, "AdManager: no ads network is bound; ads are unavailable");
  m_sdk->SetAdaptersDebug(false);
  m_sdk->Init(YOUR_APP_KEY, AdUnit::RewardedVideo);
  m_sdk->Init(YOUR_APP_KEY, AdUnit::Interstitial);
  m_sdk->Init(YOUR_APP_KEY, AdUnit::Banner);
  m_sdk->ShouldTrackNetworkState(true);
  m_sdk->LoadInterstitial();
  // From here on Update adds frame time to the interstitial timer.
  SwipeDone = true;
  engine::log::Debug("AdManager: ads network initialised with app key \"{0}\"", YOUR_APP_KEY);
}

void AdManager::Update() {
  if (Instance != this || !SwipeDone) return;
  InterstitialTimer += world().time().deltaTime;
  // The flag latches: once set, later timer resets do not bring the first time-out back. Before
  // that, a reset does postpone it: with a 20 s time-out, a rewarded video closing at 15 s moves
  // the moment to just past 35 s.
  if (!m_WasFirstInterstitialCountdown && InterstitialTimer > m_config->startInterstitialTimeout) {
    m_WasFirstInterstitialCountdown = true;
  }
}

void AdManager::OnApplicationPause(bool paused) {
  if (m_sdk) m_sdk->OnApplicationPause(paused);
  engine::AudioListener::SetVolume(paused ? 0.0F : 1.0F);
}

// ---- requests ----------------------------------------------------------------------------

bool AdManager::IsRewardedVideoAvailable() const {
  return m_sdk && m_sdk->IsRewardedVideoAvailable();
}

void AdManager::ShowRewardedVideo(Action closedCommonAction, Action finishedCommonAction, Action finishedSuccessAction,
                                  ErrorAction errorAction, const std::string& placement) {
  // The three callbacks run synchronously and nothing is stored, so no later notification can run
  // them again. No analytics event is sent on this path.
  if (IsSkipAd) {
    if (finishedCommonAction) finishedCommonAction();
    if (finishedSuccessAction) finishedSuccessAction();
    if (closedCommonAction) closedCommonAction();
    return;
  }
  if (IsRewardedVideoAvailable()) {
    // Placement and callbacks are stored before the network is called, so they are already in
    // place should it notify from inside that call.
    m_rewardedPlacement = placement;
    OnRewardedVideoAdClosedCommonAction = std::move(closedCommonAction);
    OnRewardedVideoAdFinishedCommonAction = std::move(finishedCommonAction);
    OnRewardedVideoAdFinishedSuccessAction = std::move(finishedSuccessAction);
    OnRewardedVideoAdErrorAction = std::move(errorAction);
    m_sdk->ShowRewardedVideo(placement);
    Send("rewarded_start", {{"placement", placement}});
    return;
  }
  // The error goes straight to this caller; callbacks stored by an earlier request are left
  // untouched.
  if (errorAction) errorAction(AdsError{-1, "No rewarded video is available"});
}

bool AdManager::IsInterstitialAvailable() const {
  return m_sdk && m_sdk->IsInterstitialReady();
}

bool AdManager::ShowInterstitial(Action onInterstitialClosed, ErrorAction onInterstitialShowError,
                                 const std::string& placement) {
  // With the switch on, neither callback runs; the false result is the caller's only signal.
  if (IsSkipAd) return false;
  OnInterstitialAdClosedCommonAction = std::move(onInterstitialClosed);
  OnInterstitialAdErrorAction = std::move(onInterstitialShowError);
  m_InterstitialPlacement = placement;
  SwipeDone = true;
  // A request refused for timing drops its callbacks, otherwise the close of some later
  // interstitial would run them.
  if (!m_WasFirstInterstitialCountdown) {
    OnInterstitialAdClosedCommonAction = nullptr;
    OnInterstitialAdErrorAction = nullptr;
    engine::log::Info("Firts InterstitialTimeout: {0} < {1}", InterstitialTimer, m_config->startInterstitialTimeout);
    return false;
  }
  // The comparison is strict, so a timer equal to the interval passes: with 30 s, 29.9 is refused
  // and 30.0 goes on.
  if (InterstitialTimer < m_config->interstitialTimeout) {
    OnInterstitialAdClosedCommonAction = nullptr;
    OnInterstitialAdErrorAction = nullptr;
    engine::log::Info("{0} < {1}", InterstitialTimer, m_config->interstitialTimeout);
    return false;
  }
  return ShowInterstitialNow(placement);
}

bool AdManager::ShowInterstitialStartSession(Action onInterstitialClosed, ErrorAction onInterstitialShowError,
                                             const std::string& placement) {
  // The skip switch and the readiness check still apply here; only the two timing checks are left
  // out.
  if (IsSkipAd) return false;
  OnInterstitialAdClosedCommonAction = std::move(onInterstitialClosed);
  OnInterstitialAdErrorAction = std::move(onInterstitialShowError);
  m_InterstitialPlacement = placement;
  SwipeDone = true;
  return ShowInterstitialNow(placement);
}

bool AdManager::ShowInterstitialNow(const std::string& placement) {
  // The callbacks stay stored when nothing is ready: the caller may try again once the
  // network announces a ready interstitial.
  if (!IsInterstitialAvailable()) {
    engine::log::Info("AdManager: no interstitial is ready for \"{0}\"", placement);
    return false;
  }
  m_sdk->ShowInterstitial(placement);
  // The interval restarts when the show is requested and again when the ad closes, so time spent
  // in the ad does not count. A failed show leaves the timer restarted.
  InterstitialTimer = 0;
  Send("interstitial_start", {{"placement", placement}});
  return true;
}

void AdManager::ShowBanner() {
  m_ActiveBanner = true;
  if (!m_sdk) return;
  // The flag records that a load was requested, not that a banner has arrived. It keeps repeated
  // calls from loading again, while each call still asks for display.
  if (!m_isBannetLoaded) {
    m_isBannetLoaded = true;
    m_sdk->LoadBanner();
  }
  m_sdk->DisplayBanner();
}

void AdManager::HideBanner() {
  // BannerAdLoadedEvent reads this flag, so a banner that finishes loading after this call is
  // hidden again.
  m_ActiveBanner = false;
  if (m_sdk) m_sdk->HideBanner();
}

// ---- notifications -----------------------------------------------------------------------

void AdManager::Subscribe() {
  // Safe to call repeatedly: the flag makes a second call do nothing. The handlers capture this
  // and are registered with it as owner, so every event added here needs its matching RemoveOwner
  // in Unsubscribe.
  if (m_subscribed || !m_sdk) return;
  m_subscribed = true;
  IAdsSdk& s = *m_sdk;
  s.onRewardedVideoAdOpened.AddUnique(this, [this] { RewardedVideoAdOpenedEvent(); });
  s.onRewardedVideoAdClosed.AddUnique(this, [this] { RewardedVideoAdClosedEvent(); });
  s.onRewardedVideoAvailabilityChanged.AddUnique(
      this, [this](bool available) { OnRewardedVideoAvailabilityChangedEvent.Invoke(available); });
  s.onRewardedVideoAdRewarded.AddUnique(this, [this](const AdPlacement& p) { RewardedVideoAdRewardedEvent(p); });
  s.onRewardedVideoAdShowFailed.AddUnique(this, [this](const AdsError& e) { RewardedVideoAdShowFailedEvent(e); });
  s.onInterstitialAdReady.AddUnique(this, [this] { OnInterstitialAdReadyEvent.Invoke(); });
  s.onInterstitialAdLoadFailed.AddUnique(this, [this](const AdsError& e) { InterstitialAdLoadFailedEvent(e); });
  s.onInterstitialAdShowSucceeded.AddUnique(this, [this] { InterstitialAdShowSucceededEvent(); });
  s.onInterstitialAdShowFailed.AddUnique(this, [this](const AdsError& e) { InterstitialAdShowFailedEvent(e); });
  s.onInterstitialAdClosed.AddUnique(this, [this] { InterstitialAdClosedEvent(); });
  s.onBannerAdLoaded.AddUnique(this, [this] { BannerAdLoadedEvent(); });
  s.onBannerAdLoadFailed.AddUnique(this, [this](const AdsError& e) { BannerAdLoadFailedEvent(e); });
  s.onBannerAdScreenDismissed.AddUnique(this, [] { engine::AudioListener::SetVolume(1.0F); });
  s.onBannerAdLeftApplication.AddUnique(this, [] { engine::AudioListener::SetVolume(0.0F); });
}

void AdManager::Unsubscribe() {
  if (!m_subscribed || !m_sdk) return;
  // Cleared before the lifetime check, so that after the old network has died a new one can still
  // be subscribed to. Past that check m_sdk would be dangling.
  m_subscribed = false;
  if (m_sdkLife.expired()) return;  // the network went first, with its subscriptions
  IAdsSdk& s = *m_sdk;
  s.onRewardedVideoAdOpened.RemoveOwner(this);
  s.onRewardedVideoAdClosed.RemoveOwner(this);
  s.onRewardedVideoAvailabilityChanged.RemoveOwner(this);
  s.onRewardedVideoAdRewarded.RemoveOwner(this);
  s.onRewardedVideoAdShowFailed.RemoveOwner(this);
  s.onInterstitialAdReady.RemoveOwner(this);
  s.onInterstitialAdLoadFailed.RemoveOwner(this);
  s.onInterstitialAdShowSucceeded.RemoveOwner(this);
  s.onInterstitialAdShowFailed.RemoveOwner(this);
  s.onInterstitialAdClosed.RemoveOwner(this);
  s.onBannerAdLoaded.RemoveOwner(this);
  s.onBannerAdLoadFailed.RemoveOwner(this);
  s.onBannerAdScreenDismissed.RemoveOwner(this);
  s.onBannerAdLeftApplication.RemoveOwner(this);
}

void AdManager::RewardedVideoAdOpenedEvent() {
  // Both flags start afresh for each video; a leftover "rewarded" from the previous one would make
  // this one succeed on closing alone.
  m_RewardedVideoAdClosed = false;
  m_RewardedVideoAdRewarded = false;
  engine::AudioListener::SetVolume(0.0F);
}

void AdManager::RewardedVideoAdRewardedEvent(const AdPlacement& /*placement*/) {
  RunOnce(OnRewardedVideoAdFinishedCommonAction);
  m_RewardedVideoAdRewarded = true;
  // The finished callback has run either way; success waits for the close. If the close came
  // first, this is the second half and completes the pair.
  if (m_RewardedVideoAdClosed) ReportRewardedSuccess();
}

void AdManager::RewardedVideoAdClosedEvent() {
  m_RewardedVideoAdClosed = true;
  InterstitialTimer = 0;
  RunOnce(OnRewardedVideoAdClosedCommonAction);
  if (m_RewardedVideoAdRewarded) {
    ReportRewardedSuccess();
  } else {
    // The reward may still arrive, so the closed report is only scheduled. ReportRewardedSuccess
    // cancels it if the reward comes before the next frame.
    StopRoutine(m_closedReport);
    m_closedReport = StartRoutine(ReportClosedNextFrame(m_rewardedPlacement));
  }
  engine::AudioListener::SetVolume(1.0F);
}

void AdManager::ReportRewardedSuccess() {
  StopRoutine(m_closedReport);
  // Sent before the callback runs, because a callback that requests another video overwrites
  // m_rewardedPlacement.
  Send("rewarded_show", {{"placement", m_rewardedPlacement}});
  RunOnce(OnRewardedVideoAdFinishedSuccessAction);
}

// The placement is taken by value and lives in the routine, so a request made during the wait
// cannot change what is reported.
engine::Routine AdManager::ReportClosedNextFrame(std::string placement) {
  co_await engine::NextFrame{};
  Send("rewarded_closed", {{"placement", placement}});
}

void AdManager::RewardedVideoAdShowFailedEvent(const AdsError& error) {
  Send("rewarded_failed", {{"error", error.description}, {"placement", m_rewardedPlacement}});
  // A video that fails after it opened never closes: the sound comes back here instead.
  engine::AudioListener::SetVolume(1.0F);
  RunOnce(OnRewardedVideoAdErrorAction, error);
}

void AdManager::InterstitialAdShowSucceededEvent() {
  engine::AudioListener::SetVolume(0.0F);
}

void AdManager::InterstitialAdClosedEvent() {
  Send("interstitial_show", {{"placement", m_InterstitialPlacement}});
  if (m_sdk) m_sdk->LoadInterstitial();
  // The reload and the reset come before the callback, so a callback that asks for a timed
  // interstitial at once is measured against a timer of zero.
  InterstitialTimer = 0;
  RunOnce(OnInterstitialAdClosedCommonAction);
  engine::AudioListener::SetVolume(1.0F);
}

void AdManager::InterstitialAdShowFailedEvent(const AdsError& error) {
  Send("interstitial_failed", {{"placement", m_InterstitialPlacement}, {"error", error.description}});
  if (m_sdk) m_sdk->LoadInterstitial();
  engine::AudioListener::SetVolume(1.0F);
  RunOnce(OnInterstitialAdErrorAction, error);
}

void AdManager::InterstitialAdLoadFailedEvent(const AdsError& error) {
  engine::log::Info("AdManager: interstitial load failed ({0}: {1}); loading again", error.code, error.description);
  // Waiting a frame keeps the reload out of the notification itself, where a network that fails
  // immediately would call back into this handler again and again. Each failure schedules one more
  // load.
  StartRoutine(LoadInterstitialNextFrame());
}

engine::Routine AdManager::LoadInterstitialNextFrame() {
  co_await engine::NextFrame{};
  if (m_sdk) m_sdk->LoadInterstitial();
}

void AdManager::BannerAdLoadedEvent() {
  // The wish may have changed while the banner was loading; only a banner still wanted is reported
  // as shown.
  if (m_ActiveBanner) {
    Send("banner_show");
  } else if (m_sdk) {
    m_sdk->HideBanner();
  }
}

void AdManager::BannerAdLoadFailedEvent(const AdsError& error) {
  Send("banner_failed", {{"error", error.description}});
}

void AdManager::Send(const std::string& name, const std::vector<std::pair<std::string, std::string>>& parameters) {
  if (m_analytics) m_analytics->SendAdsEvent(name, parameters);
}

}  // namespace game
