#pragma once

#include <functional>
#include <string>

namespace game {

/// The remote configuration back-end: what the game asks of it and nothing more. Answers
/// may arrive on any thread; the receiver only records them.
class IRemoteConfigService {
 public:
  /// The status of a back-end that can serve values.
  static constexpr int kAvailable = 0;

  virtual ~IRemoteConfigService() = default;

  /// Checks (and where possible fixes) what the back-end needs; answers with a status,
  /// kAvailable when it can serve values.
  virtual void CheckDependencies(std::function<void(int status)> done) = 0;
  /// Fetches fresh values, never from a cache; answers whether the fetch succeeded.
  virtual void Fetch(std::function<void(bool ok)> done) = 0;
  /// Makes the last fetched values the ones GetValue returns.
  virtual void Activate() = 0;
  /// The active value of `key` as text; empty when the key has none.
  [[nodiscard]] virtual std::string GetValue(const std::string& key) const = 0;
  /// Whether the active values name `key` at all (a blank value still names it). A back-end
  /// that cannot tell answers true for every key.
  [[nodiscard]] virtual bool HasValue(const std::string& /*key*/) const { return true; }
};

}  // namespace game
