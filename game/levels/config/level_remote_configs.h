#pragma once
// The level configuration's part in remote configuration: which of its objects can be
// replaced remotely, under which paths, and what their values must mean for play.

#include <functional>
#include <string>

#include "game/app/remote/remote_config_adapter.h"

namespace engine {
class Container;
class ContentLibrary;
}  // namespace engine

namespace game {

class FirebaseConfigsManager;
class IRemoteConfig;

class LevelRemoteConfigs {
 public:
  /// Level, countdown, visual-setting and reward lists must not be empty, no level reward may
  /// exceed LevelSoftMoneyProfit::kMaxLevelReward, and the bonus-time multiplier must lie
  /// within 1…Config::kMaxBonusMultiplier; the generated level count, the random seed and the
  /// all-sub-levels switch are reported as numbers and a flag.
  [[nodiscard]] static const RemoteConfigAdapter::Rules& Rules();

  /// Rules() for the level list, whose every bomb number must also name a bomb template
  /// (`bombExists`); a number the catalogue does not list is fine as long as its template
  /// exists.
  [[nodiscard]] static RemoteConfigAdapter::Rules LevelListRules(std::function<bool(int number)> bombExists);
  /// Whether bomb `number` has a template file in `content`'s folder (under the path the
  /// level's package loads it from).
  [[nodiscard]] static bool BombTemplateExists(const engine::ContentLibrary& content, int number);

  /// Lists one level configuration object under `path` with the level rules; false when the
  /// path is already listed.
  static bool Register(FirebaseConfigsManager& manager, const std::string& path, IRemoteConfig& config);

  /// Lists every level configuration object bound in `container` (LevelConfigInstaller's)
  /// under its content path; with a content library bound the level list's bomb numbers are
  /// checked against its bomb templates.
  static void RegisterAll(FirebaseConfigsManager& manager, engine::Container& container);
};

}  // namespace game
