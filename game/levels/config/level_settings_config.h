#pragma once
// The visual setting (theme) of each level. Configured levels name theirs; every level
// after the last configured one belongs to a generated stretch of
// `levelsCountInGeneratedSetting` levels whose theme is drawn from the four themed
// settings, never the same as the stretch before it.
//
// Generated stretches are a pure function of `randomSeed`, the stretch's position and the
// last configured entry: stretch k draws from its own generator seeded with (seed, k), so
// a level keeps its theme across runs, platforms and whatever other levels were asked
// for first. They live in memory only and are rebuilt when the inputs change.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/serialize.h"
#include "game/app/remote/i_remote_config.h"

namespace game {

class LevelSettingsConfig : public IRemoteConfig {
 public:
  static constexpr const char* kSettingsKey = "config_levels_visual_settings";
  static constexpr const char* kGeneratedCountKey = "levels_count_in_generated_setting";
  static constexpr const char* kRandomSeedKey = "random_seed";
  /// Stretch length used when the configured one is below 1.
  static constexpr int kDefaultLevelsCountInGeneratedSetting = 5;
  /// Level indices above this are treated as unknown rather than generating stretches up to
  /// them: a corrupt progress counter must not allocate for minutes.
  static constexpr int kMaxGeneratedLevel = 1000000;

  enum class SettingType {
    Default = 0,
    bigcity = 1,
    neon = 2,
    wildwest = 3,
    yakuza = 4,
  };

  struct LevelSettingItem {
    /// 1-based.
    int level_number = 0;
    SettingType setting = SettingType::Default;

    /// "[settings level_number=3 setting=neon]".
    [[nodiscard]] std::string ToString() const;

    template <typename T>
    static void DescribeFields(T& t) {
      t("level_number", &LevelSettingItem::level_number)("setting", &LevelSettingItem::setting);
    }
  };

  /// A stretch of generated levels, by 0-based level index, both ends inclusive.
  struct GeneratedSetting {
    SettingType type = SettingType::Default;
    int levelFrom = 0;
    int levelTo = 0;
  };

  std::vector<LevelSettingItem> levelSettings;
  int levelsCountInGeneratedSetting = kDefaultLevelsCountInGeneratedSetting;
  int randomSeed = 1;

  /// The setting of the level with 0-based index `level`.
  [[nodiscard]] SettingType GetSettingType(int level) const;
  /// The stretches generated so far, in level order.
  [[nodiscard]] const std::vector<GeneratedSetting>& GeneratedSettings() const { return m_generated; }

  /// The content name of a setting ("bigcity"); "" for a value outside the enumeration.
  [[nodiscard]] static std::string NameOf(SettingType type);

  /// Replaces `levelSettings` from a JSON array of {"level_number", "setting"} objects
  /// (the setting by number or by its exact name).
  RemoteText::Result SetLevelSettingsFromRemote(std::string_view text);
  /// Integer text of at least 1.
  RemoteText::Result SetLevelsCountFromRemote(std::string_view text);
  /// Integer text.
  RemoteText::Result SetRandomSeedFromRemote(std::string_view text);

  /// Logs `levelSettings` as JSON and returns that text.
  std::string ToJson() const;  // NOLINT(modernize-use-nodiscard): logging is the point

  [[nodiscard]] std::vector<std::string> RemoteKeys() const override;
  RemoteText::Result SetRemote(std::string_view key, std::string_view text) override;
  [[nodiscard]] std::string RemoteValue(std::string_view key) const override;

  template <typename T>
  static void DescribeFields(T& t) {
    t("levelSettings", &LevelSettingsConfig::levelSettings)("levelsCountInGeneratedSetting",
                                                            &LevelSettingsConfig::levelsCountInGeneratedSetting)(
        "randomSeed", &LevelSettingsConfig::randomSeed);
  }

 private:
  /// Everything the generated stretches depend on; a change discards them.
  struct GenerationInputs {
    int seed = 0;
    int count = 0;
    int firstLevel = 0;
    SettingType previous = SettingType::Default;
    bool operator==(const GenerationInputs&) const = default;
  };

  [[nodiscard]] GenerationInputs CurrentInputs() const;
  /// The theme of stretch `index`, given the theme of the stretch before it.
  [[nodiscard]] static SettingType DrawStretch(int seed, size_t index, SettingType previous);

  mutable std::vector<GeneratedSetting> m_generated;
  mutable GenerationInputs m_inputs;
  mutable bool m_haveInputs = false;
};

}  // namespace game

DEFUSE_ENUM_NAMES(game::LevelSettingsConfig::SettingType, {"Default", game::LevelSettingsConfig::SettingType::Default},
                  {"bigcity", game::LevelSettingsConfig::SettingType::bigcity},
                  {"neon", game::LevelSettingsConfig::SettingType::neon},
                  {"wildwest", game::LevelSettingsConfig::SettingType::wildwest},
                  {"yakuza", game::LevelSettingsConfig::SettingType::yakuza});
