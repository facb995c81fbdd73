/*
 * Decides which remote values the level configuration accepts beyond their being readable. Each
 * check takes a value's JSON and returns the reason to refuse it, an empty string meaning that it
 * passes. Rules() ties these checks and the field kinds to remote keys, LevelListRules() swaps in
 * a stricter check for the level list, and RegisterAll() passes the bound objects with their rules
 * to RemoteConfigAdapter.
 */
#include "game/levels/config/level_remote_configs.h"

#include <fmt/format.h>

#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/content/content_library.h"
#include "engine/di/container.h"
#include "game/app/remote/firebase_configs_manager.h"
#include "game/levels/config/config.h"
#include "game/levels/config/level_settings_config.h"
#include "game/levels/config/level_soft_money_profit.h"
#include "game/levels/config/levels.h"
#include "game/levels/config/levels_config.h"
#include "game/levels/config/levels_timers_config.h"

namespace game {
namespace {

std::string NonEmptyList(const nlohmann::json& value) {
  if (!value.is_array()) return "expected a list";
  return value.empty() ? "the list is empty" : "";
}

std::string BonusMultiplierAtLeastOne(const nlohmann::json& value) {
  // contains() has to come first, because operator[] on a const object is undefined for a missing
  // key. A missing multiplier becomes null, which the next line refuses as not a number.
  const nlohmann::json& m = value.is_object() && value.contains("multiplier") ? value["multiplier"] : nlohmann::json();
  if (!m.is_number()) return "the bonus has no multiplier";
  // A multiplier below 1 would turn the bonus into a penalty; above the bound the
  // countdown would no longer be one.
  if (m.get<double>() > Config::kMaxBonusMultiplier) {
    return fmt::format("the bonus multiplier must be at most {0}, found {1}", Config::kMaxBonusMultiplier, m.dump());
  }
  return m.get<double>() >= 1.0 ? "" : "the bonus multiplier must be at least 1, found " + m.dump();
}

// Every bomb number of a level list must name a bomb template: a level of bombs that do not
// exist would have nothing to play.
std::string BombsExist(const nlohmann::json& value, const std::function<bool(int)>& bombExists) {
  // Tested again here because LevelListRules() replaces the plain non-empty check instead of
  // adding to it.
  if (std::string why = NonEmptyList(value); !why.empty()) return why;
  for (const nlohmann::json& level : value) {
    const nlohmann::json& bombs =
        level.is_object() && level.contains("sub_levels") ? level["sub_levels"] : nlohmann::json();
    // A level without a bomb list is passed over, as is a non-integer entry below: this check
    // refuses only whole numbers that have no template.
    if (!bombs.is_array()) continue;
    for (const nlohmann::json& bomb : bombs) {
      if (!bomb.is_number_integer()) continue;
      const auto number = bomb.get<long long>();
      // The range is tested before the cast, since narrowing 4294967299 to a 32-bit int would give
      // 3 and let it pass as bomb 3.
      const bool fits = number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
      if (!fits || !bombExists(static_cast<int>(number))) {
        return "level " + level.value("level_number", nlohmann::json()).dump() + " names bomb " + bomb.dump() +
               ", which has no template";
      }
    }
  }
  return "";
}

// Rewards are credited as coins: each must stay below a bound that keeps any multiplied
// reward and the balance far from overflow.
std::string RewardsWithinBound(const nlohmann::json& value) {
  if (std::string empty = NonEmptyList(value); !empty.empty()) return empty;
  for (size_t i = 0; i < value.size(); ++i) {
    const nlohmann::json& reward = value[i];
    // Compared as double, so a number too large for int is still measured at its real size. The
    // reason carries the 0-based index: a second entry over the bound is reported as "/1".
    if (reward.is_number() && reward.get<double>() > LevelSoftMoneyProfit::kMaxLevelReward) {
      return fmt::format("/{0}: a level reward must be at most {1}, found {2}", i,
                         LevelSoftMoneyProfit::kMaxLevelReward, reward.dump());
    }
  }
  return "";
}

}  // namespace

RemoteConfigAdapter::Rules LevelRemoteConfigs::LevelListRules(std::function<bool(int)> bombExists) {
  // A copy, because Rules() returns one shared object that other registrations use unchanged.
  RemoteConfigAdapter::Rules rules = Rules();
  rules.checks[LevelsConfig::kLevelsKey] = [bombExists = std::move(bombExists)](const nlohmann::json& value) {
    return BombsExist(value, bombExists);
  };
  return rules;
}

bool LevelRemoteConfigs::BombTemplateExists(const engine::ContentLibrary& content, int number) {
  std::error_code error;
  // The error_code overload reports file system errors without throwing, so a path that cannot be
  // examined counts as having no template.
  return std::filesystem::is_regular_file(content.contentDir() / (Levels::PackageBombPath(number) + ".json"), error);
}

const RemoteConfigAdapter::Rules& LevelRemoteConfigs::Rules() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Entries go by remote key, which lets one table serve all the configuration objects.
  static const RemoteConfigAdapter::Rules rules = {
      {
          {LevelsConfig::kLevelsKey, &NonEmptyList},
          {LevelsTimersConfig::kTimersKey, &NonEmptyList},
          {LevelSettingsConfig::kSettingsKey, &NonEmptyList},
          {LevelSoftMoneyProfit::kSoftMoneyKey, &RewardsWithinBound},
          {Config::kAdditionalTimeKey, &BonusMultiplierAtLeastOne},
      },
      {
          {LevelSettingsConfig::kGeneratedCountKey, RemoteFieldKind::Int},
          {LevelSettingsConfig::kRandomSeedKey, RemoteFieldKind::Int},
          {Config::kUseAllSubLevelsKey, RemoteFieldKind::Bool},
      },
  };
  return rules;
}

bool LevelRemoteConfigs::Register(FirebaseConfigsManager& manager, const std::string& path, IRemoteConfig& config) {
  return RemoteConfigAdapter::Register(manager, path, config, Rules());
}

void LevelRemoteConfigs::RegisterAll(FirebaseConfigsManager& manager, engine::Container& container) {
  if (const engine::ContentLibrary* content = container.TryResolve<engine::ContentLibrary>()) {
    // The check holds a bare pointer to the content library, which must therefore live as long as
    // the check can be called.
    RemoteConfigAdapter::Register(
        manager, "config/levels_config", container.Resolve<LevelsConfig>(),
        LevelListRules([content](int number) { return BombTemplateExists(*content, number); }));
  } else {
    Register(manager, "config/levels_config", container.Resolve<LevelsConfig>());
  }
  Register(manager, "config/levels_timers_config", container.Resolve<LevelsTimersConfig>());
  Register(manager, "config/level_settings_config", container.Resolve<LevelSettingsConfig>());
  Register(manager, "config/level_soft_money_profit", container.Resolve<LevelSoftMoneyProfit>());
  Register(manager, "config/config", container.Resolve<Config>());
}

}  // namespace game
