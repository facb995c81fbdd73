/*
 * Tests the built-in ads network together with the facade, the manager and the guard that AdsWorld
 * sets up around it. Most tests tick the world until the first ads have loaded, show one, end it
 * by button, Watch, Close or Fail, and then compare the callbacks, the analytics events and the
 * sound volume. Separate cases cover the fill draws, the retries without a fill and both orders of
 * reward and close.
 */
#include "game/services/ads/test_ad_network.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/services/ads/ads_test_support.h"

namespace game {
namespace {

using engine::AudioListener;
using testing::AdsWorld;
using testing::CallbackLog;

TestAdNetworkSettings Settings(TestAdFill fill = TestAdFill::Always,
                               TestAdCallbackOrder order = TestAdCallbackOrder::RewardedThenClosed) {
  TestAdNetworkSettings s;
  s.fill = fill;
  s.callbackOrder = order;
  s.loadDelay = 0.5F;
  s.adDuration = 3.0F;
  return s;
}

// Records the network's notifications of a full-screen ad by name.
struct NotificationLog {
  std::vector<std::string> names;
  // The listeners capture this object, so it must not be copied or moved while the network can
  // still notify.
  explicit NotificationLog(TestAdNetwork& n) {
    n.onRewardedVideoAdOpened.Add([this] { names.emplace_back("opened"); });
    n.onRewardedVideoAdStarted.Add([this] { names.emplace_back("started"); });
    n.onRewardedVideoAdEnded.Add([this] { names.emplace_back("ended"); });
    n.onRewardedVideoAdRewarded.Add([this](const AdPlacement&) { names.emplace_back("rewarded"); });
    n.onRewardedVideoAdClosed.Add([this] { names.emplace_back("closed"); });
    n.onRewardedVideoAdShowFailed.Add([this](const AdsError&) { names.emplace_back("failed"); });
  }
};

// Each call builds a new network and so starts at the first draw of its seed. DrawFill needs no
// timers, so the world is never ticked.
std::vector<bool> Draws(TestAdNetworkSettings s, int count) {
  engine::World world;
  TestAdNetwork network(world, s);
  std::vector<bool> out;
  for (int i = 0; i < count; ++i) out.push_back(network.DrawFill());
  return out;
}

TEST(TestAdNetworkFill, AlwaysNeverAndASeededRatio) {
  const std::vector<bool> always = Draws(Settings(TestAdFill::Always), 50);
  const std::vector<bool> never = Draws(Settings(TestAdFill::Never), 50);
  EXPECT_EQ(std::count(always.begin(), always.end(), true), 50);
  EXPECT_EQ(std::count(never.begin(), never.end(), true), 0);

  TestAdNetworkSettings ratio = Settings(TestAdFill::Ratio);
  ratio.fillRatio = 0.3F;
  ratio.seed = 42;
  const std::vector<bool> a = Draws(ratio, 400);
  EXPECT_EQ(a, Draws(ratio, 400)) << "the same seed gives the same fills";
  const auto fills = std::count(a.begin(), a.end(), true);
  // The expected count is 400 * 0.3 = 120, and the bounds allow about 30 either way. The fixed
  // seed makes the count the same on every run.
  EXPECT_GT(fills, 90);
  EXPECT_LT(fills, 150);
  ratio.seed = 43;
  EXPECT_NE(a, Draws(ratio, 400));
}

class TestAdNetworkTest : public ::testing::Test {
 protected:
  // The settings are a parameter so that a derived fixture can run the same set-up with another
  // fill mode.
  explicit TestAdNetworkTest(TestAdNetworkSettings s = Settings()) : ads(s) {}
  AdsWorld<TestAdNetwork> ads;
  TestAdNetwork& network = ads.network;
  CallbackLog log;

  void TryVideo(const std::string& placement = "wheel_spin") {
    OmbrixAdsManagerProxy::TryShowRewardedVideo(log.Closed(), log.Finished(), log.Success(), log.Error(), placement);
  }
  engine::Object* CloseButton() const {
    return network.adView() ? network.adView()->Find("Panel/CloseButton") : nullptr;
  }
};

TEST_F(TestAdNetworkTest, VideoBecomesAvailableAfterTheLoadDelay) {
  EXPECT_FALSE(network.IsRewardedVideoAvailable());
  ads.world.Tick(0.4);
  EXPECT_FALSE(network.IsRewardedVideoAvailable());
  // 0.6 seconds have now passed in all, beyond the 0.5 second delay that the check before fell
  // short of.
  ads.world.Tick(0.2);
  EXPECT_TRUE(network.IsRewardedVideoAvailable());
  EXPECT_TRUE(network.IsInterstitialReady());
}

TEST_F(TestAdNetworkTest, AdIsDrawnOnTopWithACountdownThenACloseButton) {
  ads.world.Tick(1.0);
  TryVideo();
  ASSERT_TRUE(network.IsShowing());
  engine::Object* view = network.adView();
  ASSERT_NE(view, nullptr);
  EXPECT_GE(view->GetComponent<engine::Canvas>()->sortingOrder, 10000);
  EXPECT_EQ(view->Find("Panel/Title")->GetComponent<engine::Text>()->text, "Test ad");
  EXPECT_EQ(view->Find("Panel/Countdown")->GetComponent<engine::Text>()->text, "3");
  EXPECT_FALSE(CloseButton()->activeSelf());
  EXPECT_EQ(AudioListener::volume(), 0.0F);

  // Slightly more than a second, so the first countdown tick has surely fired and 3 has become 2.
  // The next 2 seconds bring the total to 3.05, past the end at 3.
  ads.world.Tick(1.05);
  EXPECT_EQ(view->Find("Panel/Countdown")->GetComponent<engine::Text>()->text, "2");
  ads.world.Tick(2.0);
  EXPECT_TRUE(network.canClose());
  EXPECT_TRUE(CloseButton()->activeSelf());
  EXPECT_EQ(log.calls, std::vector<std::string>{"finished"}) << "rewarded when the countdown ends";

  CloseButton()->GetComponent<engine::Button>()->Press();
  // The view is hidden at once but removed later, and these frames let that happen. The pointer in
  // view must not be used after them.
  ads.world.TickFrames(2);
  EXPECT_FALSE(network.IsShowing());
  EXPECT_EQ(network.adView(), nullptr);
  // The reward arrived before the close, yet success is called only after the close.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"finished", "closed", "success"}));
  EXPECT_EQ(AudioListener::volume(), 1.0F);
  EXPECT_EQ(ads.analytics.Count("rewarded_show(placement=wheel_spin)"), 1);
  EXPECT_EQ(ads.analytics.Count("rewarded_closed"), 0);
}

TEST_F(TestAdNetworkTest, CloseEarlyPaysNothingAndReportsTheCloseOneFrameLater) {
  ads.world.Tick(1.0);
  TryVideo();
  ASSERT_TRUE(network.Close());
  EXPECT_EQ(log.calls, std::vector<std::string>{"closed"});
  // The event waits a frame after the close. A reward may still follow the close, as in the
  // ClosedThenRewarded order, and the video then does not count as closed early.
  EXPECT_EQ(ads.analytics.Count("rewarded_closed"), 0);
  ads.world.TickFrames(1);
  EXPECT_EQ(ads.analytics.Count("rewarded_closed(placement=wheel_spin)"), 1);
  EXPECT_EQ(AudioListener::volume(), 1.0F);
  EXPECT_FALSE(network.Close()) << "nothing is on screen any more";
}

TEST_F(TestAdNetworkTest, FailEndsTheAdWithTheErrorCallbackAndSound) {
  ads.world.Tick(1.0);
  TryVideo();
  ASSERT_TRUE(network.Fail());
  EXPECT_FALSE(network.IsShowing());
  EXPECT_EQ(log.calls, std::vector<std::string>{"error"});
  // The error text is the one Fail puts into its AdsError, carried through to the analytics.
  EXPECT_EQ(ads.analytics.Count("rewarded_failed(error=Test ad failed to show,placement=wheel_spin)"), 1);
  EXPECT_EQ(AudioListener::volume(), 1.0F);
  EXPECT_FALSE(OmbrixAdsManagerProxy::IsUnderShowing);
}

TEST_F(TestAdNetworkTest, InterstitialWatchedClosesAndTheNextOneLoads) {
  ads.world.Tick(1.0);
  ASSERT_TRUE(ads.facade->ShowInterstitialStartSession(log.Closed(), log.Error(), "app_launch"));
  EXPECT_EQ(network.showing(), TestAdNetwork::Showing::Interstitial);
  EXPECT_EQ(AudioListener::volume(), 0.0F);
  EXPECT_FALSE(network.IsInterstitialReady());
  ASSERT_TRUE(network.Watch());
  EXPECT_EQ(log.calls, std::vector<std::string>{"closed"});
  EXPECT_EQ(AudioListener::volume(), 1.0F);
  // Close does not reload an interstitial by itself, so being ready again after 0.6 seconds shows
  // that the next one was requested.
  ads.world.Tick(0.6);
  EXPECT_TRUE(network.IsInterstitialReady());
}

TEST_F(TestAdNetworkTest, BannerShowsAStripOnceLoaded) {
  ads.manager->ShowBanner();
  // The banner is wanted but not loaded yet, and its objects are built only when both hold.
  EXPECT_EQ(network.bannerView(), nullptr);
  ads.world.Tick(0.6);
  ASSERT_NE(network.bannerView(), nullptr);
  EXPECT_TRUE(network.bannerView()->activeSelf());
  EXPECT_EQ(ads.analytics.Count("banner_show()"), 1);
  ads.manager->HideBanner();
  // Hiding switches the banner off but keeps its objects, so bannerView() is still not null.
  EXPECT_FALSE(network.bannerView()->activeSelf());
}

TEST_F(TestAdNetworkTest, TheBannerTakesTheSameShareOfEveryWindow) {
  ads.manager->ShowBanner();
  ads.world.Tick(0.6);
  ASSERT_NE(network.bannerView(), nullptr);
  auto* strip = network.bannerView()->GetChild(0)->GetComponent<engine::RectTransform>();
  ASSERT_NE(strip, nullptr);
  auto height = [&](int width, int screenHeight) {
    ads.world.screen().width = width;
    ads.world.screen().height = screenHeight;
    const auto corners = strip->GetWorldCorners();
    return corners[1].y - corners[0].y;
  };
  // The canvas is laid out for 1080 by 1920 and scales by the smaller of the two ratios. For 540
  // by 960 that is 0.5, giving 50; for 1920 by 1080 it is min(1.78, 0.5625), giving 56.25.
  EXPECT_FLOAT_EQ(height(1080, 1920), 100.0F);
  EXPECT_FLOAT_EQ(height(540, 960), 50.0F);
  EXPECT_FLOAT_EQ(height(1920, 1080), 56.25F);
}

class TestAdNetworkNoFill : public TestAdNetworkTest {
 protected:
  TestAdNetworkNoFill() : TestAdNetworkTest(Settings(TestAdFill::Never)) {}
};

TEST_F(TestAdNetworkNoFill, InterstitialLoadIsRetriedUntilAFill) {
  int ready = 0;
  ads.manager->OnInterstitialAdReadyEvent.Add([&] { ++ready; });
  ads.world.Tick(3.0);
  EXPECT_FALSE(ads.facade->IsInterstitialAvailable());
  EXPECT_FALSE(ads.facade->IsRewardedVideoAvailable());
  // The loads already waiting draw their fill by these new settings, so no new request is needed.
  network.SetSettings(Settings(TestAdFill::Always));
  ads.world.Tick(0.6);
  EXPECT_TRUE(ads.facade->IsInterstitialAvailable());
  EXPECT_EQ(ready, 1);
  // Videos are retried every max(0.5, 2.0) = 2 seconds. The 2.6 seconds since the switch to Always
  // are therefore sure to contain one retry.
  ads.world.Tick(2.0);
  EXPECT_TRUE(ads.facade->IsRewardedVideoAvailable()) << "rewarded loads are retried by the network itself";
}

struct OrderCase {
  const char* name;
  TestAdCallbackOrder order;
  // The exact sequence the network must raise when a video is watched to its end. In both cases
  // "ended" comes before the reward and the close.
  std::vector<std::string> notifications;
};

class TestAdNetworkOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(TestAdNetworkOrder, WatchRaisesTheConfiguredOrderAndPaysOnce) {
  AdsWorld<TestAdNetwork> ads(Settings(TestAdFill::Always, GetParam().order));
  NotificationLog notifications(ads.network);
  CallbackLog log;
  ads.world.Tick(1.0);
  OmbrixAdsManagerProxy::TryShowRewardedVideo(log.Closed(), log.Finished(), log.Success(), log.Error(), "gift");
  ASSERT_TRUE(ads.network.Watch());
  // Gives a delayed close report time to appear, so that the zero count of "rewarded_closed" below
  // means something.
  ads.world.TickFrames(2);
  EXPECT_EQ(notifications.names, GetParam().notifications);
  EXPECT_EQ(log.Count("success"), 1);
  EXPECT_EQ(log.Count("finished"), 1);
  EXPECT_EQ(ads.analytics.Count("rewarded_show(placement=gift)"), 1);
  EXPECT_EQ(ads.analytics.Count("rewarded_closed"), 0);
  EXPECT_EQ(AudioListener::volume(), 1.0F);
}

// The last argument names each test after its case, so a failure shows which order broke.
INSTANTIATE_TEST_SUITE_P(Orders, TestAdNetworkOrder,
                         ::testing::Values(OrderCase{"RewardedThenClosed",
                                                     TestAdCallbackOrder::RewardedThenClosed,
                                                     {"opened", "started", "ended", "rewarded", "closed"}},
                                           OrderCase{"ClosedThenRewarded",
                                                     TestAdCallbackOrder::ClosedThenRewarded,
                                                     {"opened", "started", "ended", "closed", "rewarded"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
