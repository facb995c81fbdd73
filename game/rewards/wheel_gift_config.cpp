/*
 * Decides which levels show a wheel and takes new settings as text by key. A remote value is
 * parsed into a local, checked, and only then stored, so a refused one leaves the current setting
 * in force. RemoteValue gives the stored settings back as text under the same keys. The spin count
 * of free wheels and m_openWheelLevel have no key here and can't be changed this way.
 */
#include "game/rewards/wheel_gift_config.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/content/asset_registry.h"
#include "engine/core/serialize.h"

namespace game {

DEFUSE_ASSET_TYPE(WheelGiftConfig)

std::string WheelGiftData::ToString() const {
  return fmt::format("[WheelGiftData weight={0} wheelStepForReward={1} giftId={2}]", weight, wheel_step_for_reward,
                     gift_id);
}

std::string PostLevelWheels::ToString() const {
  std::string joined;
  for (const WheelGiftData& gift : gifts) joined += (joined.empty() ? "" : ", ") + gift.ToString();
  return fmt::format("[PostLevelWheels levelNumber={0} isFree={1} gifts=[{2}]]", level_number,
                     is_free ? "True" : "False", joined);
}

// Takes the maximum and not the last entry, so the order of the list doesn't matter here.
int WheelGiftConfig::TriggerLevel() const {
  int trigger = 0;
  for (const PostLevelWheels& wheel : postLevelsWheels) trigger = std::max(trigger, wheel.level_number);
  return trigger;
}

// A configured level matches directly. After the largest one, wheels repeat at a fixed interval:
// with 12 as the largest and an interval of 4, levels 16 and 20 have one.
bool WheelGiftConfig::HasWheelForLevel(int level) const {
  if (postLevelsWheels.empty()) return false;
  for (const PostLevelWheels& wheel : postLevelsWheels) {
    if (wheel.level_number == level) return true;
  }
  const int trigger = TriggerLevel();
  // An interval below 1 means no repeats, and stopping here also keeps the remainder below from
  // dividing by zero.
  if (level <= trigger || showIntervalInRandomLevels < 1) return false;
  return (static_cast<long long>(level) - trigger) % showIntervalInRandomLevels == 0;
}

// Stops at the first problem and names it by a zero-based path, such as "/0/gifts/2/weight" for
// the third gift of the first wheel. An empty list passes, and then no level has a wheel.
std::string WheelGiftConfig::CheckWheels(const std::vector<PostLevelWheels>& wheels) {
  for (size_t i = 0; i < wheels.size(); ++i) {
    const PostLevelWheels& w = wheels[i];
    if (w.level_number < 1 || w.level_number > kMaxLevelNumber) {
      return fmt::format("/{0}/level_number must lie within 1…{1}, found {2}", i, kMaxLevelNumber, w.level_number);
    }
    if (w.gifts.empty() || w.gifts.size() > static_cast<size_t>(kMaxGifts)) {
      return fmt::format("/{0}/gifts must hold 1…{1} gifts, found {2}", i, kMaxGifts, w.gifts.size());
    }
    for (size_t g = 0; g < w.gifts.size(); ++g) {
      const WheelGiftData& gift = w.gifts[g];
      // Zero is allowed: such a gift has an empty slice in the weighted draw but can still be
      // forced by its step.
      if (gift.weight < 0 || gift.weight > kMaxWeight) {
        return fmt::format("/{0}/gifts/{1}/weight must lie within 0…{2}, found {3}", i, g, kMaxWeight, gift.weight);
      }
      if (gift.wheel_step_for_reward < 0 || gift.wheel_step_for_reward > kMaxSpins) {
        return fmt::format("/{0}/gifts/{1}/wheel_step_for_reward must lie within 0…{2}, found {3}", i, g, kMaxSpins,
                           gift.wheel_step_for_reward);
      }
      if (gift.gift_id.empty()) return fmt::format("/{0}/gifts/{1}/gift_id names no gift", i, g);
    }
  }
  return "";
}

std::vector<std::string> WheelGiftConfig::RemoteKeys() const {
  // Each key listed here needs its branch in both SetRemote and RemoteValue.
  return {kPostLevelsWheelsKey, kSpinCountKey, kShowIntervalKey};
}

RemoteText::Result WheelGiftConfig::SetRemote(std::string_view key, std::string_view text) {
  if (key == kPostLevelsWheelsKey) {
    std::vector<PostLevelWheels> parsed;
    if (auto r = RemoteText::ParseList(text, parsed); !r) return r;
    if (std::string why = CheckWheels(parsed); !why.empty()) return RemoteText::Result::Fail(why);
    postLevelsWheels = std::move(parsed);
    return RemoteText::Result::Ok();
  }
  int parsed = 0;
  if (key == kSpinCountKey) {
    if (auto r = RemoteText::ParseInt(text, parsed); !r) return r;
    // A paid wheel without a spin would have no way out.
    if (parsed < 1 || parsed > kMaxSpins) {
      return RemoteText::Result::Fail(
          fmt::format("the spin count must lie within 1…{0}, found {1}", kMaxSpins, parsed));
    }
    m_maxTurnWheelCount = parsed;
    return RemoteText::Result::Ok();
  }
  if (key == kShowIntervalKey) {
    if (auto r = RemoteText::ParseInt(text, parsed); !r) return r;
    // Only the upper end is checked here, as an interval below 1 has a meaning of its own: no
    // wheels after the configured levels.
    if (parsed > kMaxLevelNumber) {
      return RemoteText::Result::Fail(
          fmt::format("the interval must be at most {0}, found {1}", kMaxLevelNumber, parsed));
    }
    showIntervalInRandomLevels = parsed;
    return RemoteText::Result::Ok();
  }
  return RemoteText::Result::Fail("unknown key \"" + std::string(key) + "\"");
}

std::string WheelGiftConfig::RemoteValue(std::string_view key) const {
  if (key == kPostLevelsWheelsKey) {
    // Written from the stored list, so the text may differ in layout from the one that was
    // received.
    return engine::Serializer<std::vector<PostLevelWheels>>::Write(postLevelsWheels).dump();
  }
  if (key == kSpinCountKey) return std::to_string(m_maxTurnWheelCount);
  if (key == kShowIntervalKey) return std::to_string(showIntervalInRandomLevels);
  return {};
}

}  // namespace game
