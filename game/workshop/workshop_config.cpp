/*
 * Serves the room's level table and scalars, and lets remote text replace them one key at a time.
 * SetRemote parses and checks into locals and assigns only what passed, so refused text changes
 * nothing. Check applies the same limits to the values already held, wherever they came from,
 * except for m_upgradesAdsQuantity, which is clamped on reading instead. The two tutorial
 * thresholds have no remote key.
 */
#include "game/workshop/workshop_config.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/content/asset_registry.h"
#include "engine/core/log.h"
#include "game/workshop/level_table.h"

namespace game {

DEFUSE_ASSET_TYPE(WorkshopConfig)

namespace {

int LevelOf(const WorkshopConfig::LevelItem& e) {
  return e.m_level;
}
// Zero passes, so a level may be free or earn nothing.
bool HasNegative(const WorkshopConfig::LevelItem& e) {
  return e.m_price < 0 || e.m_incomeValue < 0 || e.m_incomeCap < 0;
}

}  // namespace

RemoteText::Result ParseBoundedNumber(std::string_view text, double low, double high, double& out, bool whole) {
  engine::Json doc;
  if (auto r = RemoteText::ParseDocument(text, doc); !r) return r;
  if (!doc.is_number()) return RemoteText::Result::Fail("expected a number, found " + doc.dump());
  // Judged by JSON type and not by value, so 30.0 is refused where 30 passes.
  if (whole && !doc.is_number_integer())
    return RemoteText::Result::Fail("expected a whole number, found " + doc.dump());
  const double value = doc.get<double>();
  if (!std::isfinite(value) || value < low || value > high) {
    return RemoteText::Result::Fail(fmt::format("must lie within {0}…{1}, found {2}", low, high, doc.dump()));
  }
  // Written only on success, so a caller's number survives a refused text.
  out = value;
  return RemoteText::Result::Ok();
}

const WorkshopConfig::LevelItem* WorkshopConfig::GetLevel(int level) const {
  return FindLevel(Levels, level, &LevelOf);
}

bool WorkshopConfig::TryGetLevel(int level, LevelItem& out) const {
  for (const LevelItem& e : Levels) {
    if (e.m_level == level) {
      out = e;
      return true;
    }
  }
  return false;
}

int WorkshopConfig::UpgradesAdsQuantity() const {
  // A stored 5 gives 3 and a stored -2 gives 0; the field itself keeps its value.
  const int held = std::clamp(m_upgradesAdsQuantity, 0, kMaxUpgradesAds);
  if (held != m_upgradesAdsQuantity && !m_adsQuantityReported) {
    // Mutable, so that this const method can remember having logged. It is not cleared again, so a
    // later bad value is clamped without a message.
    m_adsQuantityReported = true;
    engine::log::Error("WorkshopConfig: m_upgradesAdsQuantity {0} lies outside 0…{1}; {2} tracks get an offer",
                       m_upgradesAdsQuantity, kMaxUpgradesAds, held);
  }
  return held;
}

// Reports the first problem only, the table before the scalars.
std::string WorkshopConfig::Check() const {
  if (std::string why = CheckLevelTable(Levels, &LevelOf, &HasNegative); !why.empty()) return "Levels" + why;
  if (BoostTime < 1 || BoostTime > kMaxBoostTime) return fmt::format("BoostTime must lie within 1…{0}", kMaxBoostTime);
  // Written as a negated range so that NaN, which fails both comparisons, is refused.
  if (!(BoostModifier >= 1.0F && BoostModifier <= kMaxModifier)) return "BoostModifier must lie within 1…100";
  if (!(IncomeMultiplier >= 1.0F && IncomeMultiplier <= kMaxModifier)) return "IncomeMultiplier must lie within 1…100";
  if (MinIncomeValue < 0 || MinIncomeValue > kMaxMinIncome) return "MinIncomeValue must lie within 0…10^9";
  return "";
}

std::vector<std::string> WorkshopConfig::RemoteKeys() const {
  return {kLevelsKey,        kMinIncomeValueKey,   kBoostTimeKey,
          kBoostModifierKey, kIncomeMultiplierKey, kUpgradesAdsQuantityKey};
}

RemoteText::Result WorkshopConfig::SetRemote(std::string_view key, std::string_view text) {
  double number = 0;
  if (key == kLevelsKey) {
    std::vector<LevelItem> parsed;
    if (auto r = RemoteText::ParseList(text, parsed); !r) return r;
    if (std::string why = CheckLevelTable(parsed, &LevelOf, &HasNegative); !why.empty()) {
      return RemoteText::Result::Fail(why);
    }
    // The new table replaces the old one whole, so a pointer from GetLevel must not be kept across
    // this call.
    Levels = std::move(parsed);
    return RemoteText::Result::Ok();
  }
  if (key == kMinIncomeValueKey) {
    if (auto r = ParseBoundedNumber(text, 0, kMaxMinIncome, number, true); !r) return r;
    // The check has left a whole number from 0 to 10^9, which double holds exactly and int can
    // store.
    MinIncomeValue = static_cast<int>(number);
    return RemoteText::Result::Ok();
  }
  if (key == kBoostTimeKey) {
    if (auto r = ParseBoundedNumber(text, 1, kMaxBoostTime, number, true); !r) return r;
    BoostTime = static_cast<int>(number);
    return RemoteText::Result::Ok();
  }
  // The two multipliers share their limits, and fractions such as 2.5 are accepted because the
  // whole-number flag stays false.
  if (key == kBoostModifierKey || key == kIncomeMultiplierKey) {
    if (auto r = ParseBoundedNumber(text, 1, kMaxModifier, number); !r) return r;
    (key == kBoostModifierKey ? BoostModifier : IncomeMultiplier) = static_cast<float>(number);
    return RemoteText::Result::Ok();
  }
  if (key == kUpgradesAdsQuantityKey) {
    if (auto r = ParseBoundedNumber(text, 0, kMaxUpgradesAds, number, true); !r) return r;
    m_upgradesAdsQuantity = static_cast<int>(number);
    return RemoteText::Result::Ok();
  }
  return RemoteText::Result::Fail("unknown key \"" + std::string(key) + "\"");
}

std::string WorkshopConfig::RemoteValue(std::string_view key) const {
  if (key == kLevelsKey) return engine::Serializer<std::vector<LevelItem>>::Write(Levels).dump();
  if (key == kMinIncomeValueKey) return std::to_string(MinIncomeValue);
  if (key == kBoostTimeKey) return std::to_string(BoostTime);
  if (key == kBoostModifierKey) return engine::Json(BoostModifier).dump();
  if (key == kIncomeMultiplierKey) return engine::Json(IncomeMultiplier).dump();
  // Gives the stored number, not the clamped one that UpgradesAdsQuantity returns.
  if (key == kUpgradesAdsQuantityKey) return std::to_string(m_upgradesAdsQuantity);
  return {};
}

}  // namespace game
