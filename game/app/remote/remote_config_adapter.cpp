#include "game/app/remote/remote_config_adapter.h"

#include <map>

#include "game/app/remote/firebase_configs_manager.h"
#include "game/levels/config/config.h"
#include "game/levels/config/i_remote_config.h"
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
  // A multiplier below 1 would turn the bonus into a penalty.
  return m.get<double>() >= 1.0 ? "" : "the bonus multiplier must be at least 1, found " + m.dump();
}

}  // namespace

RemoteConfigAdapter::Check RemoteConfigAdapter::MeaningCheck(const std::string& key) {
  static const std::map<std::string, Check> checks = {
      {LevelsConfig::kLevelsKey, &NonEmptyList},
      {LevelsTimersConfig::kTimersKey, &NonEmptyList},
      {LevelSettingsConfig::kSettingsKey, &NonEmptyList},
      {LevelSoftMoneyProfit::kSoftMoneyKey, &NonEmptyList},
      {Config::kAdditionalTimeKey, &BonusMultiplierAtLeastOne},
  };
  const auto it = checks.find(key);
  return it == checks.end() ? Check() : it->second;
}

RemoteFieldKind RemoteConfigAdapter::KindOf(const std::string& key) {
  static const std::map<std::string, RemoteFieldKind> kinds = {
      {LevelSettingsConfig::kGeneratedCountKey, RemoteFieldKind::Int},
      {LevelSettingsConfig::kRandomSeedKey, RemoteFieldKind::Int},
      {Config::kUseAllSubLevelsKey, RemoteFieldKind::Bool},
  };
  const auto it = kinds.find(key);
  return it == kinds.end() ? RemoteFieldKind::JSON : it->second;
}

RemoteConfigAdapter::RemoteConfigAdapter(IRemoteConfig& config) {
  for (const std::string& key : config.RemoteKeys()) {
    RemoteField field;
    field.key = key;
    field.kind = KindOf(key);
    field.apply = [&config, key, check = MeaningCheck(key)](std::string_view text) -> std::string {
      const std::string previous = config.RemoteValue(key);
      if (RemoteText::Result r = config.SetRemote(key, text); !r) return r.error.empty() ? "refused" : r.error;
      if (!check) return {};
      const nlohmann::json value = nlohmann::json::parse(config.RemoteValue(key), nullptr, false);
      std::string why = check(value);
      // The object has already taken the value: an unusable one is undone at once.
      if (!why.empty()) (void)config.SetRemote(key, previous);
      return why;
    };
    field.valueText = [&config, key] { return config.RemoteValue(key); };
    DeclareField(std::move(field));
  }
}

bool RemoteConfigAdapter::Register(FirebaseConfigsManager& manager, const std::string& path, IRemoteConfig& config) {
  return manager.AddConfig(path, std::make_shared<RemoteConfigAdapter>(config));
}

}  // namespace game
