/*
 * Tests the pacing config's handling of remote text through a table of keys and values, then loads
 * the shipped settings asset and checks a few of its fields.
 */
#include "game/services/ads/ombrix_ads_config.h"

#include <gtest/gtest.h>

#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "game/services/ads/ads_settings.h"

namespace game {
namespace {

// `valueAfter` is compared only when the text is accepted; rejected rows leave it empty.
struct RemoteCase {
  const char* key;
  const char* text;
  bool accepted;
  const char* valueAfter;
};

class AdsConfigRemote : public ::testing::TestWithParam<RemoteCase> {};

TEST_P(AdsConfigRemote, ParsesAndChecksMeaning) {
  OmbrixAdsConfig config;
  // Taken before the change, so a rejected text can be shown to leave the field as it was: after
  // "-5" the first-ad time must still read "20".
  const std::string before = config.RemoteValue(GetParam().key);
  const auto result = config.SetRemote(GetParam().key, GetParam().text);
  EXPECT_EQ(result.ok, GetParam().accepted) << result.error;
  EXPECT_EQ(config.RemoteValue(GetParam().key), GetParam().accepted ? GetParam().valueAfter : before);
}

// "TRUE" must read back as "True", so the case of the input is not kept. For the unknown key the
// value is empty before and after, which leaves the result flag as the real check in that row.
INSTANTIATE_TEST_SUITE_P(Keys, AdsConfigRemote,
                         ::testing::Values(RemoteCase{"ads_inter_first", "45", true, "45"},
                                           RemoteCase{"ads_inter_first", "-5", false, ""},
                                           RemoteCase{"ads_inter_interval", "ten", false, ""},
                                           RemoteCase{"ads_inter_show_before_rate_us", "TRUE", true, "True"},
                                           RemoteCase{"ads_inter_start_show", "yes", false, ""},
                                           RemoteCase{"ads_inter_after_sublevel", "0", true, "0"},
                                           RemoteCase{"ads_inter_start_show_after", "-1", false, ""},
                                           RemoteCase{"ads_unknown", "1", false, ""}));

TEST(AdsSettingsContent, TheShippedAssetLoads) {
  engine::World world;
  engine::ContentLibrary library(world, DEFUSE_CONTENT_DIR);
  AdsSettings settings;
  // An impossible delay is planted first, so the check for a non-negative one below passes only if
  // the load overwrites it.
  settings.testNetwork.loadDelay = -1;
  ASSERT_TRUE(library.LoadAsset(AdsSettings::kAssetPath, settings));
  EXPECT_EQ(settings.config.startInterstitialTimeout, 20.0F);
  EXPECT_EQ(settings.testNetwork.fill, TestAdFill::Always);
  EXPECT_GE(settings.testNetwork.loadDelay, 0.0F);
  EXPECT_FALSE(settings.data.MediationAndroidKey.empty());
}

}  // namespace
}  // namespace game
