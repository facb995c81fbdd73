#pragma once
// The balancing report's accepted flags (content/config/balance_allow.json): a level the
// report flags on purpose, with the flag's kind and why the design wants it so. Only
// `defuse-content balance` reads it; the game registers the type so that the content
// checks know the file.

#include <string>
#include <vector>

namespace game {

struct BalanceAllow {
  /// At most this many entries; a longer list is refused.
  static constexpr size_t kMaxEntries = 400;
  /// A reason is 1 to this many characters.
  static constexpr size_t kMaxReasonLength = 400;

  struct Entry {
    /// 1-based.
    int level = 0;
    /// One of the report's flag kinds ("negative-slack", "solve-jump", "reward-falls",
    /// "crowded-debut").
    std::string flag;
    std::string reason;

    template <typename T>
    static void DescribeFields(T& t) {
      t("level", &Entry::level)("flag", &Entry::flag)("reason", &Entry::reason);
    }
  };

  std::vector<Entry> accepted;

  template <typename T>
  static void DescribeFields(T& t) {
    t("accepted", &BalanceAllow::accepted);
  }
};

}  // namespace game
