/*
 * Holds rows of level, upgrade cost, income and cap, and lets a remote text replace them under one
 * key.
 */
#pragma once
// The cash machine's level table.

#include <string>
#include <vector>

#include "game/app/remote/i_remote_config.h"

namespace game {

class CashMachineConfig : public IRemoteConfig {
 public:
  static constexpr const char* kLevelsKey = "cash_machine_levels";

  struct LevelItem {
    int m_level = 0;
    int m_upgradeCost = 0;
    /// Coins per minute.
    int m_incomeValue = 0;
    int m_incomeCap = 0;

    template <typename T>
    static void DescribeFields(T& t) {
      t("m_level", &LevelItem::m_level)("m_upgradeCost", &LevelItem::m_upgradeCost)(
          "m_incomeValue", &LevelItem::m_incomeValue)("m_incomeCap", &LevelItem::m_incomeCap);
    }
  };

  std::vector<LevelItem> Levels;

  // Callers must handle null for an unlisted level, and should not keep the result past a change
  // to Levels such as SetRemote makes.
  [[nodiscard]] const LevelItem* GetLevel(int level) const;
  bool TryGetLevel(int level, LevelItem& out) const;
  // Empty when the table passes, otherwise the reason, prefixed with "Levels".
  [[nodiscard]] std::string Check() const;

  [[nodiscard]] std::vector<std::string> RemoteKeys() const override;
  RemoteText::Result SetRemote(std::string_view key, std::string_view text) override;
  [[nodiscard]] std::string RemoteValue(std::string_view key) const override;

  template <typename T>
  static void DescribeFields(T& t) {
    t("Levels", &CashMachineConfig::Levels);
  }
};

}  // namespace game
