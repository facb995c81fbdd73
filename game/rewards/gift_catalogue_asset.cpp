/*
 * Turns the authored gift entries into a catalogue of typed gift configs. Each entry passes the
 * checks for blank fields, repeated names, amount and kind in that order, and the first failure
 * reports it and skips it. Entries that pass go into one group in their authored order, so a bad
 * entry never stops the others.
 */
#include "game/rewards/gift_catalogue_asset.h"

#include <fmt/format.h>

#include <cmath>
#include <set>

#include "engine/content/asset_registry.h"
#include "game/rewards/character_gift_config.h"
#include "game/rewards/coins_gift_config.h"
#include "game/rewards/key_gift_config.h"

namespace game {

DEFUSE_ASSET_TYPE(GiftCatalogueAsset)

std::shared_ptr<GiftsResources> GiftCatalogueAsset::Build(std::vector<std::string>& problems) const {
  GiftsResourcesGroup group;
  std::set<std::string> names;
  for (size_t i = 0; i < gifts.size(); ++i) {
    const GiftCatalogueEntry& e = gifts[i];
    auto problem = [&](const std::string& why) { problems.push_back(fmt::format("/{0} ({1}): {2}", i, e.name, why)); };
    if (GiftsResources::IsBlank(e.name) || GiftsResources::IsBlank(e.id)) {
      problem("a gift needs a name and an identifier");
      continue;
    }
    // The name is taken before the amount and kind are checked, so a later entry with the same
    // name is refused even if this one is left out.
    if (!names.insert(e.name).second) {
      problem("the name is used twice");
      continue;
    }
    std::shared_ptr<GiftConfig> config;
    const bool counted = e.kind == "coins" || e.kind == "keys";
    // Refuses NaN, infinities and fractions: 2.5 fails because its floor is 2. The upper bound of
    // 1e9 also fits int32_t, which the cast for keys below relies on.
    if (counted &&
        !(std::isfinite(e.value) && e.value >= 1 && e.value <= kMaxGiftValue && e.value == std::floor(e.value))) {
      problem(fmt::format("the amount must be a whole number within 1…{0}, found {1}", kMaxGiftValue, e.value));
      continue;
    }
    if (e.kind == "coins") {
      config = std::make_shared<CoinsGiftConfig>(e.name, e.id, e.value);
    } else if (e.kind == "keys") {
      config = std::make_shared<KeyGiftConfig>(e.name, e.id, static_cast<int32_t>(e.value));
    } else if (e.kind == "character") {
      config = std::make_shared<CharacterGiftConfig>(e.name, e.id);
    } else {
      problem("unknown kind \"" + e.kind + "\" (coins, keys or character)");
      continue;
    }
    group.giftResourcesDatas.push_back({config, e.icon, e.smallIcon});
  }
  return std::make_shared<GiftsResources>(std::vector<GiftsResourcesGroup>{std::move(group)});
}

}  // namespace game
