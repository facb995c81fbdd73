#pragma once
// What the remote-configuration service needs of a configuration object whose fields can
// be replaced remotely: the keys it answers to, a way to apply a remote text to the field
// of a key, and the field's current value in the same text form (recorded as the value to
// fall back on when a later remote text does not parse).

#include <string>
#include <string_view>
#include <vector>

#include "game/app/remote/remote_text.h"

namespace game {

class IRemoteConfig {
 public:
  virtual ~IRemoteConfig() = default;

  /// The remote keys of this object's fields, in declaration order.
  [[nodiscard]] virtual std::vector<std::string> RemoteKeys() const = 0;
  /// Parses `text` for the field of `key` and sets it on success; on failure, or for a key
  /// this object does not know, nothing changes and the result says why.
  virtual RemoteText::Result SetRemote(std::string_view key, std::string_view text) = 0;
  /// The current value of the field of `key` in its remote text form ("" for an unknown key).
  [[nodiscard]] virtual std::string RemoteValue(std::string_view key) const = 0;

 protected:
  IRemoteConfig() = default;
  IRemoteConfig(const IRemoteConfig&) = default;
  IRemoteConfig& operator=(const IRemoteConfig&) = default;
  IRemoteConfig(IRemoteConfig&&) = default;
  IRemoteConfig& operator=(IRemoteConfig&&) = default;
};

}  // namespace game
