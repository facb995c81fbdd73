/*
 * Gives access to coefficient levels by position and reports the first row that breaks the table's
 * rules.
 */
#include "game/workshop/coefficient_config.h"

#include <fmt/format.h>

#include "engine/content/asset_registry.h"

namespace game {

DEFUSE_ASSET_TYPE(CoefficientConfig)

const CoefficientConfig::LevelCoefficient* CoefficientConfig::At(int position) const {
  if (position < 0 || position >= static_cast<int>(Levels.size())) return nullptr;
  return &Levels[static_cast<size_t>(position)];
}

std::string CoefficientConfig::Check() const {
  // An empty table is an error, so a table that passes has at least entry 0.
  if (Levels.empty()) return "Levels: the table is empty";
  for (size_t i = 0; i < Levels.size(); ++i) {
    if (Levels[i].m_price < 0) return fmt::format("Levels/{0}: a price is negative", i);
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    if (!(Levels[i].m_coefficient >= 0.0F && Levels[i].m_coefficient <= 100.0F)) {
      return fmt::format("Levels/{0}: the coefficient must lie within 0…100", i);
    }
  }
  return "";
}

}  // namespace game
