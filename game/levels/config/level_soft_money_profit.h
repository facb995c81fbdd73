#pragma once
// The base coin reward of each level, by 0-based level index. Levels past the end of the
// list earn the last entry's reward.

#include <string>
#include <vector>

#include "game/app/remote/i_remote_config.h"

namespace game {

class LevelSoftMoneyProfit : public IRemoteConfig {
 public:
  static constexpr const char* kSoftMoneyKey = "level_complete_reward_amount";
  /// The largest base reward a level may pay; remote lists with larger entries are refused.
  static constexpr int kMaxLevelReward = 1000000;

  std::vector<int> softMoney;

  /// The entry at `levelIndex`, the last entry beyond the end (and the first before the
  /// start), 0 for an empty list.
  [[nodiscard]] int GetLevelRawProfit(int levelIndex) const;

  /// Replaces `softMoney` from a JSON array of whole numbers, none of them negative.
  RemoteText::Result SetSoftMoneyFromRemote(std::string_view text);

  [[nodiscard]] std::vector<std::string> RemoteKeys() const override;
  RemoteText::Result SetRemote(std::string_view key, std::string_view text) override;
  [[nodiscard]] std::string RemoteValue(std::string_view key) const override;

  template <typename T>
  static void DescribeFields(T& t) {
    t("softMoney", &LevelSoftMoneyProfit::softMoney);
  }
};

}  // namespace game
