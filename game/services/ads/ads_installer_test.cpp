/*
 * Checks the installer from end to end with the shipped content: the bindings reach the
 * components, attribution starts with the first frame, and a rewarded video requested through the
 * proxy arrives at the test network and the analytics recorder. A separate table test covers the
 * developer key check without a world or a container.
 */
#include "game/services/ads/ads_installer.h"

#include <gtest/gtest.h>

#include "engine/content/content_library.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "game/services/ads/ad_manager.h"
#include "game/services/ads/ads_test_support.h"
#include "game/services/ads/apps_flyer_man.h"
#include "game/services/ads/ombrix_ads_manager.h"
#include "game/services/ads/test_ad_network.h"

namespace game {
namespace {

TEST(AdsInstaller, WiresTheShippedSettingsAndTheTestNetworkIntoTheAdsObject) {
  engine::Container container;
  engine::World world;
  world.SetContainer(&container);
  engine::ContentLibrary library(world, DEFUSE_CONTENT_DIR);
  testing::RecordingAdsAnalytics analytics;
  container.BindSingle<IAdsAnalytics>(analytics);
  AdsInstaller installer(world, &library);
  container.Install(installer);

  engine::Object* ads = AdsInstaller::CreateAdsObject(world);
  ASSERT_NE(AdManager::Instance, nullptr);
  ASSERT_NE(OmbrixAdsManager::Instance, nullptr);
  auto& network = container.Resolve<TestAdNetwork>();
  EXPECT_EQ(AdManager::Instance->sdk(), &network);
  EXPECT_EQ(&AdManager::Instance->config(), &container.Resolve<OmbrixAdsConfig>());
  EXPECT_EQ(AdManager::Instance->YOUR_APP_KEY, container.Resolve<OmbrixAdsData>().MediationAndroidKey);
  auto* attribution = ads->GetComponent<AppsFlyerMan>();
  ASSERT_NE(attribution, nullptr);
  EXPECT_FALSE(attribution->IsStarted()) << "attribution starts at the first frame";

  // Start runs within this tick, not when the component is added, so the checks on attribution
  // come after it.
  world.Tick(1.0);
  EXPECT_TRUE(attribution->IsStarted());
  EXPECT_TRUE(attribution->IsDebug());
  EXPECT_EQ(attribution->DevKey(), container.Resolve<OmbrixAdsData>().AttributionAndroidKey);
  ASSERT_TRUE(OmbrixAdsManager::Instance->IsRewardedVideoAvailable());
  // All four callbacks are null, so the request is followed through the network's state and the
  // recorded events.
  OmbrixAdsManagerProxy::TryShowRewardedVideo(nullptr, nullptr, nullptr, nullptr, "gift");
  EXPECT_TRUE(network.IsShowing());
  // Count matches by prefix, but the closing bracket makes this exact: an event with a second
  // parameter would have a comma there and would not count.
  EXPECT_EQ(analytics.Count("rewarded_start(placement=gift)"), 1);
  EXPECT_TRUE(network.Watch());
  world.TickFrames(1);
  EXPECT_EQ(analytics.Count("rewarded_show(placement=gift)"), 1);
}

TEST(AppsFlyerMan, TakesOnlyADeveloperKeyOfTwentyTwoLettersAndDigits) {
  struct Case {
    const char* key;
    bool usable;
  };
  // The accepted keys have exactly 22 characters, and the refused ones have 0, 21 and 23. The last
  // has 22 as well, so only its hyphen can get it refused.
  for (const Case& c : {Case{"defuseLocalAttribution", true}, Case{"0123456789abcdefABCDEF", true}, Case{"", false},
                        Case{"defuseLocalAttributio", false}, Case{"defuseLocalAttribution1", false},
                        Case{"defuse-LocalAttributio", false}}) {
    EXPECT_EQ(AppsFlyerMan::CheckDevKey(c.key).empty(), c.usable) << c.key;
  }
}

}  // namespace
}  // namespace game
