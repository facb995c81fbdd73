#pragma once
// Reward multipliers offered after a won level, one per offer attempt. Levels without an
// item of their own past the last configured one show the wheel (a random item's
// multipliers) every `m_showWheelEachLevel` levels.

#include <vector>

#include "engine/core/random.h"

namespace game {

class LevelMultipliers {
 public:
  struct LevelMultipliersItem {
    /// 1-based.
    int level = 0;
    /// One per offer attempt.
    std::vector<int> multipliers;

    template <typename T>
    static void DescribeFields(T& t) {
      t("level", &LevelMultipliersItem::level)("multipliers", &LevelMultipliersItem::multipliers);
    }
  };

  /// The largest multiplier an offer may have; the reward flow refuses larger ones.
  static constexpr int kMaxMultiplier = 100;

  std::vector<LevelMultipliersItem> m_LevelMultipliersItems;
  /// 0: never a random item; -1: always a random item; E: a random item every E levels
  /// after the last configured one.
  int m_showWheelEachLevel = 3;

  /// The multiplier (at least 1) of offer attempt `tryIndex` on the level with 0-based
  /// index `levelIndex`; random items are drawn with `random`.
  [[nodiscard]] int GetLevelMultiplier(int levelIndex, int tryIndex, engine::Random& random) const;
  /// The same, drawing random items from this object's own generator.
  [[nodiscard]] int GetLevelMultiplier(int levelIndex, int tryIndex) const;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_LevelMultipliersItems", &LevelMultipliers::m_LevelMultipliersItems)("m_showWheelEachLevel",
                                                                             &LevelMultipliers::m_showWheelEachLevel);
  }

 private:
  mutable engine::Random m_random;
};

}  // namespace game
