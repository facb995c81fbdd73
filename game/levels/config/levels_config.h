#pragma once
// The level list: which bombs, in which order, make up each configured level. Levels past
// the end of the list are assembled at random by the level controller.

#include <string>
#include <vector>

#include "game/app/remote/i_remote_config.h"

namespace game {

class LevelsConfig : public IRemoteConfig {
 public:
  static constexpr const char* kLevelsKey = "config_levels";

  struct Level {
    /// 1-based.
    int level_number = 0;
    /// Bomb numbers in play order.
    std::vector<int> sub_levels;

    /// "[Level level_number=3 sub_levels=4, 5, 6]".
    [[nodiscard]] std::string ToString() const;

    template <typename T>
    static void DescribeFields(T& t) {
      t("level_number", &Level::level_number)("sub_levels", &Level::sub_levels);
    }
  };

  std::vector<Level> levels;

  /// The first level whose `level_number` equals `levelNumber` (1-based), or nullptr.
  [[nodiscard]] const Level* FindLevel(int levelNumber) const;

  /// Replaces `levels` from a JSON array of {"level_number", "sub_levels"} objects. Level
  /// numbers start at 1 and a level holds at least one bomb.
  RemoteText::Result SetLevelsFromRemote(std::string_view text);

  /// Logs the list as JSON and returns that text.
  std::string ToJson() const;  // NOLINT(modernize-use-nodiscard): logging is the point

  [[nodiscard]] std::vector<std::string> RemoteKeys() const override;
  RemoteText::Result SetRemote(std::string_view key, std::string_view text) override;
  [[nodiscard]] std::string RemoteValue(std::string_view key) const override;

  template <typename T>
  static void DescribeFields(T& t) {
    t("levels", &LevelsConfig::levels);
  }
};

}  // namespace game
