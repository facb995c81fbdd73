#include "game/levels/config/level_remote_configs.h"

#include <fmt/format.h>

#include "engine/di/container.h"
#include "game/app/remote/firebase_configs_manager.h"
#include "game/levels/config/config.h"
#include "game/levels/config/level_settings_config.h"
#include "game/levels/config/level_soft_money_profit.h"
#include "game/levels/config/levels_config.h"
#include "game/levels/config/levels_timers_config.h"

namespace game {
namespace {

std::string NonEmptyList(const nlohmann::json& value) {
  if (!value.is_array()) return "expected a list";
  return value.empty() ? "the list is empty" : "";
}

std::string BonusMultiplierAtLeastOne(const nlohmann::json& value) {
  const nlohmann::json& m = value.is_object() && value.contains("multiplier") ? value["multiplier"] : nlohmann::json();
  if (!m.is_number()) return "the bonus has no multiplier";
  // A multiplier below 1 would turn the bonus into a penalty; above the bound the
  // countdown would no longer be one.
  if (m.get<double>() > Config::kMaxBonusMultiplier) {
    return fmt::format("the bonus multiplier must be at most {0}, found {1}", Config::kMaxBonusMultiplier, m.dump());
  }
  return m.get<double>() >= 1.0 ? "" : "the bonus multiplier must be at least 1, found " + m.dump();
}

// Rewards are credited as coins: each must stay below a bound that keeps any multiplied
// reward and the balance far from overflow.
std::string RewardsWithinBound(const nlohmann::json& value) {
  if (std::string empty = NonEmptyList(value); !empty.empty()) return empty;
  for (size_t i = 0; i < value.size(); ++i) {
    const nlohmann::json& reward = value[i];
    if (reward.is_number() && reward.get<double>() > LevelSoftMoneyProfit::kMaxLevelReward) {
      return fmt::format("/{0}: a level reward must be at most {1}, found {2}", i,
                         LevelSoftMoneyProfit::kMaxLevelReward, reward.dump());
    }
  }
  return "";
}

}  // namespace

const RemoteConfigAdapter::Rules& LevelRemoteConfigs::Rules() {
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
  Register(manager, "config/levels_config", container.Resolve<LevelsConfig>());
  Register(manager, "config/levels_timers_config", container.Resolve<LevelsTimersConfig>());
  Register(manager, "config/level_settings_config", container.Resolve<LevelSettingsConfig>());
  Register(manager, "config/level_soft_money_profit", container.Resolve<LevelSoftMoneyProfit>());
  Register(manager, "config/config", container.Resolve<Config>());
}

}  // namespace game
