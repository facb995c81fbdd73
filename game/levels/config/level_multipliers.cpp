/*
 * Picks the reward multiplier for a level and offer attempt. A level's own item wins; past the
 * highest configured level a random item may stand in, and every other case gives 1.
 */
#include "game/levels/config/level_multipliers.h"

#include <algorithm>

#include "engine/content/asset_registry.h"

namespace game {

DEFUSE_ASSET_TYPE(LevelMultipliers)

int LevelMultipliers::GetLevelMultiplier(int levelIndex, int tryIndex, engine::Random& random) const {
  const long long n = static_cast<long long>(levelIndex) + 1;
  const LevelMultipliersItem* item = nullptr;
  for (const LevelMultipliersItem& candidate : m_LevelMultipliersItems) {
    if (candidate.level == n) {
      item = &candidate;
      break;
    }
  }
  if (!item) {
    if (m_LevelMultipliersItems.empty()) return 1;
    long long maxLevel = m_LevelMultipliersItems.front().level;
    for (const LevelMultipliersItem& candidate : m_LevelMultipliersItems)
      maxLevel = std::max<long long>(maxLevel, candidate.level);
    if (n <= maxLevel) return 1;
    const int each = m_showWheelEachLevel;
    if (each == 0) return 1;
    // With the highest configured level 10 and a step of 3, levels 13 and 16 draw an item, while
    // level 12 leaves 2 % 3 and gets 1.
    if (each != -1 && (n - maxLevel) % each != 0) return 1;
    const int pick = random.Range(0, static_cast<int>(m_LevelMultipliersItems.size()));
    item = &m_LevelMultipliersItems[static_cast<size_t>(pick)];
  }
  if (item->multipliers.empty()) return 1;
  const int last = static_cast<int>(item->multipliers.size()) - 1;
  // Attempts outside the list use its nearest end: with {2, 3, 5}, attempt 7 gives 5.
  return std::max(1, item->multipliers[static_cast<size_t>(std::clamp(tryIndex, 0, last))]);
}

int LevelMultipliers::GetLevelMultiplier(int levelIndex, int tryIndex) const {
  return GetLevelMultiplier(levelIndex, tryIndex, m_random);
}

}  // namespace game
