#pragma once
// Which victories open the post-level gift window, how many gifts it gives and whether
// they are free, and the cycle of regular gifts it takes them from.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/app/remote/i_remote_config.h"

namespace game {

/// The gifts of one level: `level_number` counted from 1, at most `max_gifts_count`
/// regular gifts, free or each behind a rewarded video.
struct PostLevelGifts {
  int level_number = 0;
  int max_gifts_count = 0;
  bool is_free = false;

  template <typename T>
  static void DescribeFields(T& t) {
    t("level_number", &PostLevelGifts::level_number)("max_gifts_count", &PostLevelGifts::max_gifts_count)(
        "is_free", &PostLevelGifts::is_free);
  }
};

/// The gift a gift bomb carries: bomb number `bomb`, catalogue name `gift`.
struct BombGift {
  int bomb = 0;
  std::string gift;

  template <typename T>
  static void DescribeFields(T& t) {
    t("bomb", &BombGift::bomb)("gift", &BombGift::gift);
  }
};

class GiftsConfig : public IRemoteConfig {
 public:
  static constexpr const char* kPostLevelsGiftsKey = "config_postlevel_gifts";
  static constexpr const char* kGiftShowAfterRandomLevelKey = "gift_show_in_random_levels";
  /// Bounds of a level entry: its number within 1…kMaxLevelNumber, its gift count within
  /// 1…kMaxGiftsCount. Values outside are refused (remote) or reported (content).
  static constexpr int kMaxLevelNumber = 1000000;
  static constexpr int kMaxGiftsCount = 100;

  /// The cycle of regular gifts, by catalogue name ("coins_25", "character_13").
  std::vector<std::string> m_gifts;
  std::vector<PostLevelGifts> postLevelsGifts;
  /// What each gift bomb carries; a gift bomb not listed carries nothing.
  std::vector<BombGift> m_bombGifts;
  /// Past the last configured level, gifts every this many levels; 0 or less: none.
  int giftShowAfterRandomLevel = 7;

  /// The largest configured level number; 0 when no level is configured.
  [[nodiscard]] int TriggerLevel() const;
  /// Whether the victory of 0-based level `completedLevelIndex` opens the window, given
  /// the number of gifts its bombs carried.
  [[nodiscard]] bool CanShowGiftWindow(int completedLevelIndex, size_t otherGiftsCount) const;
  /// The entry that rules the window of 0-based level `completedLevelIndex`: its own, or
  /// past the configured levels on a gift level a random paid one (drawn with `random`).
  /// Past the configured levels with no paid entry to draw, one paid gift.
  [[nodiscard]] std::optional<PostLevelGifts> LevelEntry(int completedLevelIndex, engine::Random& random) const;

  /// Why a list of level entries is unusable ("" when it is usable).
  [[nodiscard]] static std::string CheckEntries(const std::vector<PostLevelGifts>& entries);

  [[nodiscard]] std::vector<std::string> RemoteKeys() const override;
  RemoteText::Result SetRemote(std::string_view key, std::string_view text) override;
  [[nodiscard]] std::string RemoteValue(std::string_view key) const override;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_gifts", &GiftsConfig::m_gifts)("postLevelsGifts", &GiftsConfig::postLevelsGifts)(
        "giftShowAfterRandomLevel", &GiftsConfig::giftShowAfterRandomLevel)("m_bombGifts", &GiftsConfig::m_bombGifts);
  }

 private:
  [[nodiscard]] const PostLevelGifts* OwnEntry(int levelNumber) const;
  [[nodiscard]] bool IsRandomGiftLevel(long long levelNumber) const;
};

}  // namespace game
