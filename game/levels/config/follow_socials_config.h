#pragma once

namespace game {

/// When the game starts asking players to follow its social account: from the level
/// `FollowInstagramLevel` on (counted from 1), so from overall progress
/// `FollowInstagramLevel` − 1, a module with the social rule turns into the social-follow
/// button, and the map's follow button shows its hint. Range: 1 and above; a lower value
/// asks from the first level.
class FollowSocialsConfig {
 public:
  static constexpr int kDefaultFollowInstagramLevel = 12;

  int FollowInstagramLevel = kDefaultFollowInstagramLevel;

  template <typename T>
  static void DescribeFields(T& t) {
    t("FollowInstagramLevel", &FollowSocialsConfig::FollowInstagramLevel);
  }
};

}  // namespace game
