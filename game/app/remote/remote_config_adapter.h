#pragma once
// Makes a configuration object that parses its own remote fields (IRemoteConfig, as the
// level configuration does) a FirebaseConfig, so that the remote configuration service maps
// it like any other. On top of the object's own parsing the adapter checks what each value
// means for play — the checks its owner registers with it, by remote key — and puts the
// previous value back when a parsed value is unusable.

#include <functional>
#include <map>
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

  /// What the owner of the configuration knows of its keys beyond their parsing: the meaning
  /// check of a key (none: any parsed value is usable) and the marker kind a key is reported
  /// with (JSON for keys not listed).
  struct Rules {
    std::map<std::string, Check> checks;
    std::map<std::string, RemoteFieldKind> kinds;
  };

  /// `config` is not owned and must outlive the adapter.
  explicit RemoteConfigAdapter(IRemoteConfig& config, const Rules& rules = {});

  /// Registers `config` under `path` through an adapter owned by `manager`; false when the
  /// path is already listed.
  static bool Register(FirebaseConfigsManager& manager, const std::string& path, IRemoteConfig& config,
                       const Rules& rules = {});
};

}  // namespace game
