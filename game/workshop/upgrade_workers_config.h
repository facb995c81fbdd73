#pragma once
// The workers' level table. Its stored and remote form is m_upgradesData (a character by
// its id); Levels is rebuilt from it with each id resolved in the characters' config.

#include <memory>
#include <string>
#include <vector>

#include "game/app/remote/i_remote_config.h"

namespace game {

class CharacterGiftConfig;
class CharactersConfig;

class UpgradeWorkersConfig : public IRemoteConfig {
 public:
  static constexpr const char* kLevelsKey = "workers_levels";

  struct UpgradeData {
    int level = 0;
    int upgradeCost = 0;
    int incomeCap = 0;
    int incomeValue = 0;
    /// The character granted on reaching this level; "" for none.
    std::string characterId;

    template <typename T>
    static void DescribeFields(T& t) {
      t("level", &UpgradeData::level)("upgradeCost", &UpgradeData::upgradeCost)("incomeCap", &UpgradeData::incomeCap)(
          "incomeValue", &UpgradeData::incomeValue)("characterId", &UpgradeData::characterId);
    }
  };

  struct LevelItem {
    int m_level = 0;
    int m_upgradeCost = 0;
    /// The most the characters' income may accumulate.
    int m_incomeCap = 0;
    /// Coins per minute, shown in the hourly counter only.
    int m_incomeValue = 0;
    std::shared_ptr<CharacterGiftConfig> m_characterItem;
  };

  std::vector<UpgradeData> m_upgradesData;
  std::vector<LevelItem> Levels;

  /// The characters in which ids are resolved (set before UpdateConfig).
  void SetCharactersConfig(const CharactersConfig* characters) { m_charactersConfig = characters; }

  [[nodiscard]] int LevelsCount() const { return static_cast<int>(Levels.size()); }
  [[nodiscard]] const LevelItem* GetLevel(int level) const;
  bool TryGetLevel(int level, LevelItem& out) const;
  /// Rebuilds Levels from m_upgradesData.
  void UpdateConfig();
  /// Rebuilds m_upgradesData from Levels.
  void SaveChanges();
  /// "" when the levels run 1, 2, 3 …, nothing is negative and every id names a character.
  [[nodiscard]] std::string Check(const std::vector<UpgradeData>& data) const;

  [[nodiscard]] std::vector<std::string> RemoteKeys() const override;
  RemoteText::Result SetRemote(std::string_view key, std::string_view text) override;
  [[nodiscard]] std::string RemoteValue(std::string_view key) const override;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_upgradesData", &UpgradeWorkersConfig::m_upgradesData);
  }

 private:
  const CharactersConfig* m_charactersConfig = nullptr;
};

}  // namespace game
