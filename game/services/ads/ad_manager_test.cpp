/*
 * Runs the ads manager against a scripted network: a test makes a request, raises the network's
 * notifications by hand, advances the world's clock, and then compares callbacks, analytics, sound
 * and network calls. The shared fixture has the manager already started, so one interstitial load
 * is on the counter before a test begins. Time matters throughout, because the timer advances only
 * with ticks and some reports wait for the next frame. Callback names are logged in the order they
 * run, so the comparisons cover order as well as occurrence.
 */
#include "game/services/ads/ad_manager.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/testing/log_capture.h"
#include "game/services/ads/ads_test_support.h"

namespace game {
namespace {

using engine::AudioListener;
using testing::AdsWorld;
using testing::CallbackLog;
using testing::ScriptedAdsSdk;

class AdManagerTest : public ::testing::Test {
 protected:
  // Must stay the first member: the two references below bind to parts of it, and members are
  // initialised in declaration order.
  AdsWorld<ScriptedAdsSdk> ads;
  ScriptedAdsSdk& sdk = ads.network;
  AdManager& manager = *ads.manager;
  CallbackLog log;

  void RequestVideo(const std::string& placement = "revive") {
    manager.ShowRewardedVideo(log.Closed(), log.Finished(), log.Success(), log.Error(), placement);
  }
  bool RequestInterstitial(const std::string& placement = "between_levels") {
    return manager.ShowInterstitial(log.Closed(), log.Error(), placement);
  }
};

// No tick is needed here, since Start has already run when the fixture is ready. The order of the
// units is checked too.
TEST_F(AdManagerTest, StartInitialisesEveryUnitAndRequestsAnInterstitial) {
  EXPECT_EQ(sdk.inits, (std::vector<AdUnit>{AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner}));
  EXPECT_EQ(sdk.interstitialLoads, 1);
  EXPECT_TRUE(AdManager::SwipeDone);
  EXPECT_EQ(AdManager::Instance, &manager);
}

TEST_F(AdManagerTest, ASecondManagerDestroysItself) {
  engine::Object* copy = ads.world.CreateObject("Ads2");
  copy->AddComponent<AdManager>();
  // One frame is enough for the copy to find Instance taken, destroy its object and disappear from
  // the world.
  ads.world.TickFrames(1);
  EXPECT_EQ(AdManager::Instance, &manager);
  EXPECT_EQ(ads.world.Find("Ads2"), nullptr);
  EXPECT_EQ(ads.container.TryResolve<AdManager>(), &manager) << "the container serves the instance, not the copy";
}

TEST_F(AdManagerTest, TheInstancesAreTheContainersServicesUntilTheyAreDestroyed) {
  EXPECT_EQ(ads.container.TryResolve<AdManager>(), AdManager::Instance);
  EXPECT_EQ(ads.container.TryResolve<OmbrixAdsManager>(), OmbrixAdsManager::Instance);
  // Destroying this one object is expected to clear both static pointers and both container
  // entries.
  ads.world.Destroy(&manager.object());
  ads.world.TickFrames(1);
  EXPECT_EQ(AdManager::Instance, nullptr);
  EXPECT_EQ(OmbrixAdsManager::Instance, nullptr);
  EXPECT_EQ(ads.container.TryResolve<AdManager>(), nullptr);
  EXPECT_EQ(ads.container.TryResolve<OmbrixAdsManager>(), nullptr);
}

// Each row: which network notifications arrive, in order, and with how many frames between
// them; what the caller's callbacks and analytics must have seen at the end.
struct CallbackOrderCase {
  const char* name;
  std::vector<std::string> notifications;  // "rewarded", "closed", "frame"
  // Expected callback names in the order they ran; a different order fails the comparison.
  std::vector<std::string> calls;
  // How often "rewarded_show" and, in the next field, "rewarded_closed" must have been sent by the
  // end of the row.
  int rewardedShow;
  int rewardedClosed;
};

class RewardedCallbackOrder : public AdManagerTest, public ::testing::WithParamInterface<CallbackOrderCase> {};

TEST_P(RewardedCallbackOrder, SuccessNeedsBothNotificationsInEitherOrder) {
  RequestVideo();
  // Opening clears the manager's rewarded and closed flags, so each row starts from a known state.
  sdk.onRewardedVideoAdOpened.Invoke();
  for (const std::string& n : GetParam().notifications) {
    if (n == "rewarded") sdk.onRewardedVideoAdRewarded.Invoke(AdPlacement{"revive", "reward", 1});
    if (n == "closed") sdk.onRewardedVideoAdClosed.Invoke();
    if (n == "frame") ads.world.TickFrames(1);
  }
  // The closed report waits a frame, so the extra frames let a pending one go out before the
  // counts are compared.
  ads.world.TickFrames(3);
  EXPECT_EQ(log.calls, GetParam().calls);
  EXPECT_EQ(ads.analytics.Count("rewarded_show(placement=revive)"), GetParam().rewardedShow);
  EXPECT_EQ(ads.analytics.Count("rewarded_closed(placement=revive)"), GetParam().rewardedClosed);
  EXPECT_EQ(ads.analytics.Count("rewarded_start(placement=revive)"), 1);
}

// In the first row the close handler completes the pair; in the second the reward handler does,
// and it cancels the scheduled report, hence 0 closed events. The last row has nothing to cancel
// the report, so it goes out once and success never runs.
INSTANTIATE_TEST_SUITE_P(
    Orders, RewardedCallbackOrder,
    ::testing::Values(
        CallbackOrderCase{"RewardedThenClosed", {"rewarded", "closed"}, {"finished", "closed", "success"}, 1, 0},
        CallbackOrderCase{
            "ClosedThenRewardedSameFrame", {"closed", "rewarded"}, {"closed", "finished", "success"}, 1, 0},
        // The closed report goes out one frame after the close; a reward later than that
        // still pays, and then both events are on record.
        CallbackOrderCase{
            "RewardedTwoFramesLate", {"closed", "frame", "frame", "rewarded"}, {"closed", "finished", "success"}, 1, 1},
        CallbackOrderCase{"ClosedWithoutReward", {"closed"}, {"closed"}, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdManagerTest, RewardedClosedIsSentOneFrameAfterTheClose) {
  RequestVideo();
  sdk.onRewardedVideoAdOpened.Invoke();
  sdk.onRewardedVideoAdClosed.Invoke();
  // Nothing may be sent inside the close notification itself, since a reward in the same frame
  // would still turn the video into a success.
  EXPECT_EQ(ads.analytics.Count("rewarded_closed"), 0);
  ads.world.TickFrames(1);
  EXPECT_EQ(ads.analytics.Count("rewarded_closed"), 1);
}

TEST_F(AdManagerTest, UnavailableVideoRunsTheErrorCallbackWithCodeMinusOne) {
  sdk.rewardedAvailable = false;
  RequestVideo();
  EXPECT_EQ(log.calls, std::vector<std::string>{"error"});
  // The code comes from the manager, not the network, which is never asked to show anything here.
  EXPECT_EQ(log.errors.at(0).code, -1);
  EXPECT_TRUE(sdk.rewardedShows.empty());
}

TEST_F(AdManagerTest, ShowFailureReportsTheErrorAndRestoresTheSound) {
  RequestVideo("gift");
  sdk.onRewardedVideoAdOpened.Invoke();
  EXPECT_EQ(AudioListener::volume(), 0.0F);
  // No close follows the failure, so the restored volume can only come from the failure handler.
  sdk.onRewardedVideoAdShowFailed.Invoke(AdsError{7, "broken"});
  EXPECT_EQ(log.calls, std::vector<std::string>{"error"});
  EXPECT_EQ(ads.analytics.Count("rewarded_failed(error=broken,placement=gift)"), 1);
  EXPECT_EQ(AudioListener::volume(), 1.0F);
}

TEST_F(AdManagerTest, SkipAdPaysAtOnceInOrderWithoutTheNetwork) {
  AdManager::IsSkipAd = true;
  // Making the network unavailable shows that the skip switch is checked before availability.
  sdk.rewardedAvailable = false;
  RequestVideo();
  // Success comes before closed here, unlike the network path, where a reward followed by a close
  // gives finished, closed, success.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"finished", "success", "closed"}));
  EXPECT_TRUE(sdk.rewardedShows.empty());
  // Zero time-outs and two frames of play take timing out of the picture, so the refusal below
  // must come from the switch.
  ads.config.startInterstitialTimeout = 0;
  ads.config.interstitialTimeout = 0;
  ads.world.TickFrames(2);
  EXPECT_FALSE(RequestInterstitial());
  EXPECT_TRUE(sdk.interstitialShows.empty());
}

TEST_F(AdManagerTest, NoInterstitialDuringTheFirstTimeoutThenOneEveryInterval) {
  // Refusals are logged at Info level, and their text tells which of the two timing rules refused.
  engine::testing::LogCapture logs(engine::log::Level::Info);
  ads.config.interstitialTimeout = 10;
  ads.world.Tick(19.0);
  EXPECT_FALSE(RequestInterstitial());
  EXPECT_EQ(logs.Count("Firts InterstitialTimeout:"), 1);
  // The timer now stands at about 20.5 s, past the 20 s first time-out and the 10 s interval, so
  // both rules let the request through.
  ads.world.Tick(1.5);
  EXPECT_TRUE(RequestInterstitial());
  EXPECT_EQ(sdk.interstitialShows, std::vector<std::string>{"between_levels"});
  EXPECT_EQ(ads.analytics.Count("interstitial_start(placement=between_levels)"), 1);

  sdk.onInterstitialAdClosed.Invoke();
  // The close set the timer to zero, so 9 s is short of the interval; another 1.5 s makes 10.5 and
  // passes. The first time-out no longer plays a part.
  ads.world.Tick(9.0);
  EXPECT_FALSE(RequestInterstitial());
  // Matches only the interval's message, as the earlier refusal was logged against 20.
  EXPECT_EQ(logs.Count(" < 10"), 1);
  ads.world.Tick(1.5);
  EXPECT_TRUE(RequestInterstitial());
  EXPECT_EQ(sdk.interstitialShows.size(), 2U);
}

TEST_F(AdManagerTest, WithDefaultsTheIntervalAlsoHoldsBackTheFirstInterstitial) {
  // The interval counts from the start of the run like the first time-out, so with the
  // defaults (20 s, 30 s) the first interstitial comes after 30 s of play.
  ads.world.Tick(25.0);
  // At 25 s the first time-out of 20 has passed but the interval of 30 has not; the further 5.5 s
  // bring the timer to 30.5.
  EXPECT_TRUE(manager.wasFirstInterstitialCountdown());
  EXPECT_FALSE(RequestInterstitial());
  ads.world.Tick(5.5);
  EXPECT_TRUE(RequestInterstitial());
}

TEST_F(AdManagerTest, ARewardedVideoClosingRestartsTheInterval) {
  // 40 s satisfies both rules, so only the reset on closing can explain the refusal 10 s later.
  // The next 21 s make 31, past the default interval.
  ads.world.Tick(40.0);
  RequestVideo();
  sdk.onRewardedVideoAdOpened.Invoke();
  sdk.onRewardedVideoAdClosed.Invoke();
  ads.world.Tick(10.0);
  EXPECT_FALSE(RequestInterstitial());
  ads.world.Tick(21.0);
  EXPECT_TRUE(RequestInterstitial());
}

TEST_F(AdManagerTest, StartSessionInterstitialIgnoresTheTimer) {
  // The run has barely begun, so ShowInterstitial would refuse at this point. Empty callbacks are
  // accepted.
  EXPECT_TRUE(manager.ShowInterstitialStartSession(nullptr, nullptr, "app_launch"));
  EXPECT_EQ(sdk.interstitialShows, std::vector<std::string>{"app_launch"});
  EXPECT_EQ(AdManager::InterstitialTimer, 0.0F);
}

TEST_F(AdManagerTest, NotReadyKeepsTheCallbacksForALaterShow) {
  sdk.interstitialReady = false;
  EXPECT_FALSE(manager.ShowInterstitialStartSession(log.Closed(), log.Error(), "app_launch"));
  // Raising a close without a show is a way to see whether the callback is still stored.
  sdk.onInterstitialAdClosed.Invoke();
  EXPECT_EQ(log.calls, std::vector<std::string>{"closed"});
}

TEST_F(AdManagerTest, TooEarlyForgetsTheCallbacks) {
  // Unlike a network that is not ready, a refusal for timing clears the stored callbacks, so the
  // close below finds nothing to run.
  EXPECT_FALSE(RequestInterstitial());
  sdk.onInterstitialAdClosed.Invoke();
  EXPECT_TRUE(log.calls.empty());
}

TEST_F(AdManagerTest, InterstitialMutesWhileShownAndReloadsWhenClosed) {
  ASSERT_TRUE(manager.ShowInterstitialStartSession(log.Closed(), log.Error(), "app_launch"));
  sdk.onInterstitialAdShowSucceeded.Invoke();
  EXPECT_EQ(AudioListener::volume(), 0.0F);
  // Taken as a baseline because Start has already requested a load; only the reload after the
  // close should add to it.
  const int loads = sdk.interstitialLoads;
  sdk.onInterstitialAdClosed.Invoke();
  EXPECT_EQ(AudioListener::volume(), 1.0F);
  EXPECT_EQ(sdk.interstitialLoads, loads + 1);
  EXPECT_EQ(log.calls, std::vector<std::string>{"closed"});
  EXPECT_EQ(ads.analytics.Count("interstitial_show(placement=app_launch)"), 1);
}

TEST_F(AdManagerTest, InterstitialShowFailureReportsAndReloads) {
  ASSERT_TRUE(manager.ShowInterstitialStartSession(log.Closed(), log.Error(), "revive_skip"));
  const int loads = sdk.interstitialLoads;
  sdk.onInterstitialAdShowFailed.Invoke(AdsError{3, "gone"});
  EXPECT_EQ(ads.analytics.Count("interstitial_failed(placement=revive_skip,error=gone)"), 1);
  EXPECT_EQ(sdk.interstitialLoads, loads + 1);
  EXPECT_EQ(log.calls, std::vector<std::string>{"error"});
}

TEST_F(AdManagerTest, LoadFailureRetriesOnTheNextFrameEveryTime) {
  const int loads = sdk.interstitialLoads;
  sdk.onInterstitialAdLoadFailed.Invoke(AdsError{509, "No fill"});
  // No load may happen inside the notification; it comes with the next frame.
  EXPECT_EQ(sdk.interstitialLoads, loads);
  ads.world.TickFrames(1);
  EXPECT_EQ(sdk.interstitialLoads, loads + 1);
  for (int i = 0; i < 5; ++i) {
    sdk.onInterstitialAdLoadFailed.Invoke(AdsError{509, "No fill"});
    ads.world.TickFrames(1);
  }
  // One retry from the first failure plus five from the loop: there is no cap on the number of
  // attempts.
  EXPECT_EQ(sdk.interstitialLoads, loads + 6);
}

TEST_F(AdManagerTest, BannerIsRequestedOnceAndReportedOnlyWhenWanted) {
  manager.ShowBanner();
  manager.ShowBanner();
  // Two calls give one load but two display requests.
  EXPECT_EQ(sdk.bannerLoads, 1);
  EXPECT_EQ(sdk.bannerDisplays, 2);
  sdk.onBannerAdLoaded.Invoke();
  EXPECT_EQ(ads.analytics.Count("banner_show()"), 1);

  manager.HideBanner();
  // HideBanner has itself reached the network already, so the count is taken after it; the one
  // further hide comes from the late load.
  const int hides = sdk.bannerHides;
  sdk.onBannerAdLoaded.Invoke();
  EXPECT_EQ(ads.analytics.Count("banner_show()"), 1);
  EXPECT_EQ(sdk.bannerHides, hides + 1);
  sdk.onBannerAdLoadFailed.Invoke(AdsError{1, "none"});
  EXPECT_EQ(ads.analytics.Count("banner_failed(error=none)"), 1);
}

TEST_F(AdManagerTest, PauseMutesAndReachesTheNetwork) {
  ads.world.SetApplicationPaused(true);
  EXPECT_EQ(AudioListener::volume(), 0.0F);
  ads.world.SetApplicationPaused(false);
  EXPECT_EQ(AudioListener::volume(), 1.0F);
  EXPECT_EQ(sdk.pauses, (std::vector<bool>{true, false}));
}

TEST_F(AdManagerTest, AvailabilityAndReadyAreRaisedToListeners) {
  std::vector<bool> availability;
  int ready = 0;
  manager.OnRewardedVideoAvailabilityChangedEvent.Add([&](bool a) { availability.push_back(a); });
  manager.OnInterstitialAdReadyEvent.Add([&] { ++ready; });
  sdk.onRewardedVideoAvailabilityChanged.Invoke(false);
  sdk.onInterstitialAdReady.Invoke();
  EXPECT_EQ(availability, std::vector<bool>{false});
  EXPECT_EQ(ready, 1);
}

TEST_F(AdManagerTest, ADisabledManagerHearsNothing) {
  manager.SetEnabled(false);
  // Requests do not depend on the component being enabled, so the callbacks are stored although no
  // notification is heard.
  RequestVideo();
  sdk.onRewardedVideoAdRewarded.Invoke(AdPlacement{});
  EXPECT_TRUE(log.calls.empty());
  manager.SetEnabled(true);
  sdk.onRewardedVideoAdRewarded.Invoke(AdPlacement{});
  // The callback stored while disabled runs once the subscription is back. Success is absent
  // because no close has arrived.
  EXPECT_EQ(log.calls, std::vector<std::string>{"finished"});
}

}  // namespace
}  // namespace game
