/*
 * Presents a configuration object that parses its own keys as a set of RemoteFields. The
 * constructor builds one field per remote key, and its closures call back into the object, so
 * values live there and not in the adapter. Applying a text stores it first, then checks what was
 * stored.
 */
#include "game/app/remote/remote_config_adapter.h"

#include "game/app/remote/firebase_configs_manager.h"
#include "game/app/remote/i_remote_config.h"

namespace game {

RemoteConfigAdapter::RemoteConfigAdapter(IRemoteConfig& config, const Rules& rules) {
  for (const std::string& key : config.RemoteKeys()) {
    RemoteField field;
    field.key = key;
    const auto kind = rules.kinds.find(key);
    field.kind = kind == rules.kinds.end() ? RemoteFieldKind::JSON : kind->second;
    const auto found = rules.checks.find(key);
    Check check = found == rules.checks.end() ? Check() : found->second;
    // The key and check are captured by value because the closures outlive both the loop and
    // `rules`; only `config` is held by reference.
    field.apply = [&config, key, check = std::move(check)](std::string_view text) -> std::string {
      const std::string previous = config.RemoteValue(key);
      if (RemoteText::Result r = config.SetRemote(key, text); !r) return r.error.empty() ? "refused" : r.error;
      if (!check) return {};
      // With exceptions off, text that is not JSON reaches the check as a discarded value instead
      // of throwing.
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

bool RemoteConfigAdapter::Register(FirebaseConfigsManager& manager, const std::string& path, IRemoteConfig& config,
                                   const Rules& rules) {
  return manager.AddConfig(path, std::make_shared<RemoteConfigAdapter>(config, rules));
}

}  // namespace game
