#pragma once
// Settings of the built-in test ad network (data asset "config/ads").

#include <cstdint>

#include "engine/core/serialize.h"

namespace game {

/// Whether a load request gets an ad.
enum class TestAdFill {
  Always,  // every load succeeds
  Never,   // every load fails with "no fill"
  Ratio,   // a load succeeds with probability fillRatio, drawn from the seeded generator
};

/// The order of the two notifications that end a watched rewarded video. Real networks
/// differ, and the ads controller must accept both.
enum class TestAdCallbackOrder {
  RewardedThenClosed,  // the reward arrives when the countdown ends, "closed" on close
  ClosedThenRewarded,  // both arrive on close, "closed" first
};

struct TestAdNetworkSettings {
  TestAdFill fill = TestAdFill::Always;
  /// Probability of a fill in Ratio mode, 0..1.
  float fillRatio = 1.0F;
  /// Seconds of game time a load takes.
  float loadDelay = 0.5F;
  /// Seconds a full-screen ad plays before its close button appears (and, for a rewarded
  /// video, before the reward is earned). Real time: a paused game does not stop it.
  float adDuration = 5.0F;
  /// Seconds before a rewarded video that got no fill is loaded again.
  float rewardedRetryDelay = 2.0F;
  TestAdCallbackOrder callbackOrder = TestAdCallbackOrder::RewardedThenClosed;
  /// Seed of the fill draws, so that a ratio gives the same sequence on every run.
  int64_t seed = 1;
  /// Sorting order of the ad's canvas: above every canvas of the game.
  int sortingOrder = 30000;

  template <typename T>
  static void DescribeFields(T& t) {
    t("fill", &TestAdNetworkSettings::fill)("fillRatio", &TestAdNetworkSettings::fillRatio)(
        "loadDelay", &TestAdNetworkSettings::loadDelay)("adDuration", &TestAdNetworkSettings::adDuration)(
        "rewardedRetryDelay", &TestAdNetworkSettings::rewardedRetryDelay)(
        "callbackOrder", &TestAdNetworkSettings::callbackOrder)("seed", &TestAdNetworkSettings::seed)(
        "sortingOrder", &TestAdNetworkSettings::sortingOrder);
  }
};

}  // namespace game

DEFUSE_ENUM_NAMES(game::TestAdFill, {"always", game::TestAdFill::Always}, {"never", game::TestAdFill::Never},
                  {"ratio", game::TestAdFill::Ratio});
DEFUSE_ENUM_NAMES(game::TestAdCallbackOrder, {"rewarded_then_closed", game::TestAdCallbackOrder::RewardedThenClosed},
                  {"closed_then_rewarded", game::TestAdCallbackOrder::ClosedThenRewarded});
