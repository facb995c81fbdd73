/*
 * Fills the container with the level configuration. Each asset type starts from its default
 * values, is loaded from its content path and is then bound as one shared object, so whoever
 * resolves a type gets the values after loading.
 */
#include "game/levels/config/level_config_installer.h"

#include <memory>
#include <string>

#include "engine/content/content_library.h"
#include "engine/core/log.h"
#include "engine/di/container.h"
#include "game/levels/config/config.h"
#include "game/levels/config/follow_socials_config.h"
#include "game/levels/config/level_multipliers.h"
#include "game/levels/config/level_settings_config.h"
#include "game/levels/config/level_soft_money_profit.h"
#include "game/levels/config/levels.h"
#include "game/levels/config/levels_config.h"
#include "game/levels/config/levels_timers_config.h"

namespace game {

namespace {
template <typename T>
void BindAsset(engine::Container& container, engine::ContentLibrary& content, const std::string& path) {
  auto asset = std::make_shared<T>();
  // A failed load is only a warning. The object is bound all the same, so resolving T later still
  // finds one.
  if (!content.LoadAsset(path, *asset)) engine::log::Warning("\"{}\" unreadable: the built-in values stay", path);
  container.BindSingle<T>(std::move(asset));
}
}  // namespace

void LevelConfigInstaller::InstallBindings(engine::Container& container) {
  engine::ContentLibrary& content = container.Resolve<engine::ContentLibrary>();
  // Five of these seven paths appear again in LevelRemoteConfigs::RegisterAll, which lists objects
  // under their content paths; a path renamed here must be renamed there too.
  BindAsset<Levels>(container, content, "config/levels");
  BindAsset<LevelsConfig>(container, content, "config/levels_config");
  BindAsset<LevelsTimersConfig>(container, content, "config/levels_timers_config");
  BindAsset<LevelSettingsConfig>(container, content, "config/level_settings_config");
  BindAsset<LevelSoftMoneyProfit>(container, content, "config/level_soft_money_profit");
  BindAsset<LevelMultipliers>(container, content, "config/level_multipliers");
  BindAsset<Config>(container, content, "config/config");
  // Built-in values until the social prompts bring their remote key.
  container.BindSingle<FollowSocialsConfig>(std::make_shared<FollowSocialsConfig>());
}

}  // namespace game
