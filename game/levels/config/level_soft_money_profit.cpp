/*
 * Looks up a level's base reward by clamped index and replaces the list from remote text, moving
 * the parsed list in after its entries are checked.
 */
#include "game/levels/config/level_soft_money_profit.h"

#include <fmt/core.h>

#include <algorithm>

#include "engine/content/asset_registry.h"

namespace game {

DEFUSE_ASSET_TYPE(LevelSoftMoneyProfit)

int LevelSoftMoneyProfit::GetLevelRawProfit(int levelIndex) const {
  // std::clamp needs its lower bound not above its upper one, and an empty list would give last =
  // -1. With {100, 150, 200}, index 7 gives 200 and index -4 gives 100.
  if (softMoney.empty()) return 0;
  const auto last = static_cast<int>(softMoney.size()) - 1;
  return softMoney[static_cast<size_t>(std::clamp(levelIndex, 0, last))];
}

RemoteText::Result LevelSoftMoneyProfit::SetSoftMoneyFromRemote(std::string_view text) {
  std::vector<int> parsed;
  if (auto r = RemoteText::ParseValues(text, parsed); !r) return r;
  // Checked on the parsed copy, so a refused text leaves softMoney as it was.
  for (size_t i = 0; i < parsed.size(); ++i) {
    if (parsed[i] < 0)
      return RemoteText::Result::Fail(fmt::format("/{0}: a reward cannot be negative, found {1}", i, parsed[i]));
  }
  softMoney = std::move(parsed);
  return RemoteText::Result::Ok();
}

std::vector<std::string> LevelSoftMoneyProfit::RemoteKeys() const {
  return {kSoftMoneyKey};
}

RemoteText::Result LevelSoftMoneyProfit::SetRemote(std::string_view key, std::string_view text) {
  if (key == kSoftMoneyKey) return SetSoftMoneyFromRemote(text);
  return RemoteText::Result::Fail("unknown key \"" + std::string(key) + "\"");
}

std::string LevelSoftMoneyProfit::RemoteValue(std::string_view key) const {
  if (key == kSoftMoneyKey) return engine::Serializer<std::vector<int>>::Write(softMoney).dump();
  return {};
}

}  // namespace game
