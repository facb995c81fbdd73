/*
 * Decides whether a finished level brings gifts and on what terms, and lets two of the settings be
 * replaced by remote text. Callers pass a 0-based level index, which becomes a 1-based number
 * before it is compared with the configured entries. An exact entry comes first; beyond the
 * highest entry a fixed interval takes over. Remote text is parsed into a local value and checked
 * before it is stored, so a refused update leaves the active setting as it was.
 */
#include "game/rewards/gifts_config.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/content/asset_registry.h"
#include "engine/core/serialize.h"

namespace game {

DEFUSE_ASSET_TYPE(GiftsConfig)

int GiftsConfig::TriggerLevel() const {
  int trigger = 0;
  for (const PostLevelGifts& entry : postLevelsGifts) trigger = std::max(trigger, entry.level_number);
  return trigger;
}

// The list is searched in order, so the first of several entries with the same number wins. The
// pointer leads into postLevelsGifts and must not be kept across a change of that list.
const PostLevelGifts* GiftsConfig::OwnEntry(int levelNumber) const {
  for (const PostLevelGifts& entry : postLevelsGifts) {
    if (entry.level_number == levelNumber) return &entry;
  }
  return nullptr;
}

bool GiftsConfig::IsRandomGiftLevel(long long levelNumber) const {
  const int trigger = TriggerLevel();
  // The interval is tested first because a remainder by 0 is undefined. With a highest entry of 5
  // and an interval of 7, levels 12, 19 and 26 qualify, but level 5 does not.
  return giftShowAfterRandomLevel >= 1 && levelNumber > trigger &&
         (levelNumber - trigger) % giftShowAfterRandomLevel == 0;
}

bool GiftsConfig::CanShowGiftWindow(int completedLevelIndex, size_t otherGiftsCount) const {
  // Widened before the addition, so the largest int index cannot overflow. Index 4 becomes level
  // 5; index -1 becomes 0, which neither level check accepts.
  const long long number = static_cast<long long>(completedLevelIndex) + 1;
  if (number >= 1 && number <= kMaxLevelNumber && OwnEntry(static_cast<int>(number))) return true;
  if (IsRandomGiftLevel(number)) return true;
  return otherGiftsCount > 0;
}

std::optional<PostLevelGifts> GiftsConfig::LevelEntry(int completedLevelIndex, engine::Random& random) const {
  const long long number = static_cast<long long>(completedLevelIndex) + 1;
  if (number >= 1 && number <= kMaxLevelNumber) {
    if (const PostLevelGifts* own = OwnEntry(static_cast<int>(number))) return *own;
  }
  // A window opened by bomb gifts alone gets no entry, and so no regular gifts.
  if (!IsRandomGiftLevel(number)) return std::nullopt;
  std::vector<const PostLevelGifts*> paid;
  for (const PostLevelGifts& entry : postLevelsGifts) {
    if (!entry.is_free) paid.push_back(&entry);
  }
  // On this path the number can exceed kMaxLevelNumber, so it is capped before it is narrowed to
  // int.
  if (paid.empty()) return PostLevelGifts{static_cast<int>(std::min<long long>(number, kMaxLevelNumber)), 1, false};
  return *paid[static_cast<size_t>(random.Range(0, static_cast<int>(paid.size())))];
}

std::string GiftsConfig::CheckEntries(const std::vector<PostLevelGifts>& entries) {
  for (size_t i = 0; i < entries.size(); ++i) {
    const PostLevelGifts& e = entries[i];
    if (e.level_number < 1 || e.level_number > kMaxLevelNumber) {
      return fmt::format("/{0}/level_number must lie within 1…{1}, found {2}", i, kMaxLevelNumber, e.level_number);
    }
    if (e.max_gifts_count < 1 || e.max_gifts_count > kMaxGiftsCount) {
      return fmt::format("/{0}/max_gifts_count must lie within 1…{1}, found {2}", i, kMaxGiftsCount, e.max_gifts_count);
    }
  }
  return "";
}

std::vector<std::string> GiftsConfig::RemoteKeys() const {
  return {kPostLevelsGiftsKey, kGiftShowAfterRandomLevelKey};
}

RemoteText::Result GiftsConfig::SetRemote(std::string_view key, std::string_view text) {
  if (key == kPostLevelsGiftsKey) {
    std::vector<PostLevelGifts> parsed;
    if (auto r = RemoteText::ParseList(text, parsed); !r) return r;
    if (std::string why = CheckEntries(parsed); !why.empty()) return RemoteText::Result::Fail(why);
    postLevelsGifts = std::move(parsed);
    return RemoteText::Result::Ok();
  }
  if (key == kGiftShowAfterRandomLevelKey) {
    int parsed = 0;
    if (auto r = RemoteText::ParseInt(text, parsed); !r) return r;
    if (parsed > kMaxLevelNumber) {
      return RemoteText::Result::Fail(
          fmt::format("the interval must be at most {0}, found {1}", kMaxLevelNumber, parsed));
    }
    // An interval of 0 or less is not refused here; it turns the interval gifts off.
    giftShowAfterRandomLevel = parsed;
    return RemoteText::Result::Ok();
  }
  return RemoteText::Result::Fail("unknown key \"" + std::string(key) + "\"");
}

std::string GiftsConfig::RemoteValue(std::string_view key) const {
  if (key == kPostLevelsGiftsKey) return engine::Serializer<std::vector<PostLevelGifts>>::Write(postLevelsGifts).dump();
  if (key == kGiftShowAfterRandomLevelKey) return std::to_string(giftShowAfterRandomLevel);
  return {};
}

}  // namespace game
