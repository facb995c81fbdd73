/*
 * Tests the guard in front of rewarded videos against a scripted SDK, whose events each test
 * raises by hand. Requests go in through Try, the CallbackLog records which of the four callbacks
 * ran and in what order, and world ticks move the clock that the pause is measured on. Together
 * the tests cover each reason for a refusal and the ways a video can end: watched, failed or
 * skipped.
 */
#include "game/services/ads/ombrix_ads_manager_proxy.h"

#include <gtest/gtest.h>

#include "game/services/ads/ads_test_support.h"

namespace game {
namespace {

using Reason = OmbrixAdsManagerProxy::CantShowReason;
using testing::AdsWorld;
using testing::CallbackLog;
using testing::ScriptedAdsSdk;

class ProxyTest : public ::testing::Test {
 protected:
  AdsWorld<ScriptedAdsSdk> ads;
  ScriptedAdsSdk& sdk = ads.network;
  std::vector<std::string> notifications;

  ProxyTest() {
    // ShowNotification has its key localised, so recording the keys here reveals which
    // notifications were asked for without looking at any panel. Returning the key unchanged keeps
    // the shown text predictable.
    ads.facade->Localize = [this](const std::string& key) {
      notifications.push_back(key);
      return key;
    };
  }

  void Try(CallbackLog& log, const std::string& placement = "gift") {
    OmbrixAdsManagerProxy::TryShowRewardedVideo(log.Closed(), log.Finished(), log.Success(), log.Error(), placement);
  }
  // The network ends the video on screen with a reward.
  void FinishVideo() {
    sdk.onRewardedVideoAdOpened.Invoke();
    sdk.onRewardedVideoAdRewarded.Invoke(AdPlacement{});
    sdk.onRewardedVideoAdClosed.Invoke();
  }
};

TEST_F(ProxyTest, ReasonsInOrderOfPrecedence) {
  EXPECT_EQ(OmbrixAdsManagerProxy::GetCantShow(), Reason::None);
  sdk.rewardedAvailable = false;
  EXPECT_EQ(OmbrixAdsManagerProxy::GetCantShow(), Reason::NotAvailable);
  EXPECT_FALSE(OmbrixAdsManagerProxy::CantShowByTimerOrUnderShowing());
  // The SDK still has no video, so two reasons now apply at once; UnderShowing must win because
  // GetCantShow tests it first.
  OmbrixAdsManagerProxy::IsUnderShowing = true;
  EXPECT_EQ(OmbrixAdsManagerProxy::GetCantShow(), Reason::UnderShowing);
  EXPECT_TRUE(OmbrixAdsManagerProxy::CantShowByTimerOrUnderShowing());
}

TEST_F(ProxyTest, ASecondRequestWhileOneIsOnScreenIsRefused) {
  CallbackLog first;
  CallbackLog second;
  Try(first);
  EXPECT_TRUE(OmbrixAdsManagerProxy::IsUnderShowing);
  Try(second);
  ASSERT_EQ(second.errors.size(), 1U);
  EXPECT_EQ(second.errors[0].code, -1);
  EXPECT_EQ(second.errors[0].description, "Reward video can't be showed UnderShowing");
  // The refused request must not reach the SDK: the one recorded show is the first request's.
  EXPECT_EQ(sdk.rewardedShows.size(), 1U);
  EXPECT_TRUE(notifications.empty());
}

TEST_F(ProxyTest, WithinHalfASecondOfTheEndTheReasonIsTimerWithoutANotification) {
  CallbackLog first;
  Try(first);
  FinishVideo();
  EXPECT_FALSE(OmbrixAdsManagerProxy::IsUnderShowing);
  EXPECT_EQ(first.calls, (std::vector<std::string>{"finished", "closed", "success"}));

  // The video ended 0.3 seconds ago, inside the 0.5 second pause. The next tick of 0.3 makes it
  // 0.6, which is past it.
  ads.world.Tick(0.3);
  CallbackLog second;
  Try(second);
  ASSERT_EQ(second.errors.size(), 1U);
  EXPECT_TRUE(second.errors[0].description.ends_with("Timer"));
  EXPECT_TRUE(notifications.empty());
  EXPECT_TRUE(OmbrixAdsManagerProxy::CantShowByTimerOrUnderShowing());

  ads.world.Tick(0.3);
  EXPECT_EQ(OmbrixAdsManagerProxy::GetCantShow(), Reason::None);
}

TEST_F(ProxyTest, UnavailableShowsTheTryAgainNotification) {
  sdk.rewardedAvailable = false;
  CallbackLog log;
  Try(log);
  EXPECT_EQ(notifications, std::vector<std::string>{"error_try_again_notification"});
  ASSERT_EQ(log.errors.size(), 1U);
  EXPECT_EQ(log.errors[0].description, "Reward video can't be showed NotAvailable");
  EXPECT_FALSE(OmbrixAdsManagerProxy::IsUnderShowing);
}

TEST_F(ProxyTest, AFailedShowReleasesTheGuard) {
  CallbackLog log;
  Try(log);
  // The show fails after it was accepted, so the flag is up and only the wrapped error callback
  // can lower it here.
  sdk.onRewardedVideoAdShowFailed.Invoke(AdsError{1, "x"});
  EXPECT_FALSE(OmbrixAdsManagerProxy::IsUnderShowing);
  EXPECT_EQ(log.calls, std::vector<std::string>{"error"});
}

TEST_F(ProxyTest, SkipAdThroughTheProxyReleasesTheGuard) {
  AdManager::IsSkipAd = true;
  CallbackLog log;
  Try(log);
  // Success comes before closed here, the reverse of a watched video, and the guard must open in
  // either order.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"finished", "success", "closed"}));
  EXPECT_FALSE(OmbrixAdsManagerProxy::IsUnderShowing);
}

}  // namespace
}  // namespace game
