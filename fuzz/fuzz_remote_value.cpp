// Fuzzes remote values: the first byte picks a remote key (one of every marker kind, and
// the level configuration's own keys), the rest is the value's text. A value is taken or
// refused with a reason; it never crashes, and a refused value changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "game/app/remote/firebase_configs_manager.h"
#include "game/app/remote/remote_config_adapter.h"
#include "game/app/remote/remote_test_world.h"
#include "game/levels/config/config.h"
#include "game/levels/config/level_remote_configs.h"
#include "game/levels/config/level_settings_config.h"
#include "game/levels/config/level_soft_money_profit.h"
#include "game/levels/config/levels_config.h"
#include "game/levels/config/levels_timers_config.h"

namespace {

struct Targets {
  game::testing::SampleConfig sample;
  game::LevelsConfig levels;
  game::LevelsTimersConfig timers;
  game::LevelSettingsConfig settings;
  game::LevelSoftMoneyProfit profit;
  game::Config general;
  std::vector<std::pair<game::FirebaseConfig*, std::string>> keys;

  Targets() {
    static game::FirebaseConfigsManager manager;
    auto adapt = [&](const char* path, game::IRemoteConfig& config) {
      game::LevelRemoteConfigs::Register(manager, path, config);
    };
    adapt("levels", levels);
    adapt("timers", timers);
    adapt("settings", settings);
    adapt("profit", profit);
    adapt("config", general);
    std::vector<game::FirebaseConfig*> configs = manager.Configs();
    configs.push_back(&sample);
    for (game::FirebaseConfig* config : configs) {
      for (const game::RemoteField& field : config->RemoteFields()) keys.emplace_back(config, field.key);
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::log::SetSink([](engine::log::Level, std::string_view) {});  // refusals are expected
    return true;
  }();
  (void)quiet;
  static Targets targets;
  if (size == 0 || targets.keys.empty()) return 0;
  const auto& [config, key] = targets.keys[data[0] % targets.keys.size()];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const game::RemoteField* field = config->FindField(key);
  const std::string before = field->valueText ? field->valueText() : std::string();
  const bool refused = !config->TrySet(key, text).empty();
  if (refused && field->valueText && field->valueText() != before) __builtin_trap();
  return 0;
}
