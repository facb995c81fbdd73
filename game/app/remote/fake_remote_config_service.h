#pragma once
// A remote configuration back-end for tests: it answers at once with the values the test
// set, and counts the fetches.

#include <functional>
#include <map>
#include <string>

#include "game/app/remote/i_remote_config_service.h"

namespace game::testing {

class FakeRemoteConfigService : public IRemoteConfigService {
 public:
  void CheckDependencies(std::function<void(int)> done) override { done(status); }
  void Fetch(std::function<void(bool)> done) override {
    ++fetches;
    done(fetchOk);
  }
  void Activate() override { active = values; }
  [[nodiscard]] std::string GetValue(const std::string& key) const override {
    const auto it = active.find(key);
    return it == active.end() ? std::string() : it->second;
  }

  int status = kAvailable;
  bool fetchOk = true;
  int fetches = 0;
  std::map<std::string, std::string> values;
  std::map<std::string, std::string> active;
};

}  // namespace game::testing
