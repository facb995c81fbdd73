#pragma once
// The room's tuning: its level table and the scalars of income, boost and offers.

#include <string>
#include <vector>

#include "game/app/remote/i_remote_config.h"

namespace game {

class WorkshopConfig : public IRemoteConfig {
 public:
  static constexpr const char* kLevelsKey = "workshop_levels";
  static constexpr const char* kMinIncomeValueKey = "workshop_min_income_value";
  static constexpr const char* kBoostTimeKey = "workshop_boost_time";
  static constexpr const char* kBoostModifierKey = "workshop_boost_modifier";
  static constexpr const char* kIncomeMultiplierKey = "workshop_income_multiplier";
  static constexpr const char* kUpgradesAdsQuantityKey = "workshop_upgrades_ads_quantity";
  /// Bounds of the scalars (remote values outside them are refused): boost seconds 1…3600,
  /// multipliers 1…100, the least collectable income 0…10^9, offers 0…3.
  static constexpr int kMaxBoostTime = 3600;
  static constexpr float kMaxModifier = 100.0F;
  static constexpr int kMaxMinIncome = 1000000000;
  static constexpr int kMaxUpgradesAds = 3;

  struct LevelItem {
    int m_level = 0;
    /// Coins to reach this level.
    int m_price = 0;
    /// Coins per minute.
    int m_incomeValue = 0;
    /// The most the room's income may accumulate.
    int m_incomeCap = 0;

    template <typename T>
    static void DescribeFields(T& t) {
      t("m_level", &LevelItem::m_level)("m_price", &LevelItem::m_price)("m_incomeValue", &LevelItem::m_incomeValue)(
          "m_incomeCap", &LevelItem::m_incomeCap);
    }
  };

  std::vector<LevelItem> Levels;
  int MinIncomeValue = 100;
  int BoostTime = 30;
  float BoostModifier = 2;
  float IncomeMultiplier = 3;
  int m_upgradesAdsQuantity = 1;
  int m_tutorialWorkshopUpgradeShowAfter = 3;
  int m_tutorialCashboxShowAfter = 4;

  [[nodiscard]] const LevelItem* GetLevel(int level) const;
  bool TryGetLevel(int level, LevelItem& out) const;
  /// How many tracks carry a rewarded offer: m_upgradesAdsQuantity held within 0…3 (a value
  /// outside is logged once and clamped).
  [[nodiscard]] int UpgradesAdsQuantity() const;
  [[nodiscard]] int TutorialWorkshopUpgradeShowAfter() const { return m_tutorialWorkshopUpgradeShowAfter; }
  [[nodiscard]] int TutorialCashboxShowAfter() const { return m_tutorialCashboxShowAfter; }
  /// "" when the table and the scalars are usable, else why not.
  [[nodiscard]] std::string Check() const;

  [[nodiscard]] std::vector<std::string> RemoteKeys() const override;
  RemoteText::Result SetRemote(std::string_view key, std::string_view text) override;
  [[nodiscard]] std::string RemoteValue(std::string_view key) const override;

  template <typename T>
  static void DescribeFields(T& t) {
    t("Levels", &WorkshopConfig::Levels)("MinIncomeValue", &WorkshopConfig::MinIncomeValue)(
        "BoostTime", &WorkshopConfig::BoostTime)("BoostModifier", &WorkshopConfig::BoostModifier)(
        "IncomeMultiplier", &WorkshopConfig::IncomeMultiplier)("m_upgradesAdsQuantity",
                                                               &WorkshopConfig::m_upgradesAdsQuantity)(
        "m_tutorialWorkshopUpgradeShowAfter", &WorkshopConfig::m_tutorialWorkshopUpgradeShowAfter)(
        "m_tutorialCashboxShowAfter", &WorkshopConfig::m_tutorialCashboxShowAfter);
  }

 private:
  mutable bool m_adsQuantityReported = false;
};

/// Parses a number within [low, high] from remote text, a whole one when `whole` (shared by
/// the workshop's tables).
RemoteText::Result ParseBoundedNumber(std::string_view text, double low, double high, double& out, bool whole = false);

}  // namespace game
