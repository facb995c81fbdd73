#pragma once
// Makes a configuration object that parses its own remote fields (IRemoteConfig, as the
// level configuration does) a FirebaseConfig, so that the remote configuration service maps
// it like any other. On top of the object's own parsing the adapter checks what each value
// means for play — the checks of MeaningCheck, by remote key — and puts the previous
// value back when a parsed value is unusable.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/app/remote/firebase_config.h"

namespace game {

class IRemoteConfig;
class FirebaseConfigsManager;

class RemoteConfigAdapter : public FirebaseConfig {
 public:
  /// "" when the value (the field's text form, as JSON) is usable, else why not.
  using Check = std::function<std::string(const nlohmann::json& value)>;

  /// `config` is not owned and must outlive the adapter.
  explicit RemoteConfigAdapter(IRemoteConfig& config);

  /// The meaning check of a remote key (empty when values of that key need none beyond
  /// parsing): level, countdown, visual-setting and reward lists must not be empty, and
  /// the bonus-time multiplier must be at least 1.
  [[nodiscard]] static Check MeaningCheck(const std::string& key);
  /// The marker kind of a known remote key (JSON for keys not in the table).
  [[nodiscard]] static RemoteFieldKind KindOf(const std::string& key);

  /// Registers `config` under `path` through an adapter owned by `manager`.
  static bool Register(FirebaseConfigsManager& manager, const std::string& path, IRemoteConfig& config);
};

}  // namespace game
