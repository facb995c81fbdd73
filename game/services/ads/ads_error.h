#pragma once

#include <string>

namespace game {

/// An error reported by the ads network: its numeric code and a description for people.
/// Errors made up by the ads controller itself (no video to show, a refused request) carry
/// code -1.
struct AdsError {
  int code = 0;
  std::string description;
};

/// The placement object that comes with a reward: which placement paid out, and what.
struct AdPlacement {
  std::string placementName;
  std::string rewardName;
  int rewardAmount = 0;
};

}  // namespace game
