#pragma once
// The remote configuration back-end of this build: values fetched from an HTTP address
// (through an HttpClient, whose work runs off the main thread) or read from a local JSON
// file, chosen by RemoteConfigSettings. With neither configured it is a back-end that
// serves an empty document: available at once, every fetch succeeding with no values.
//
// A local file is read when the fetch is asked for, on the main thread, and answered at
// the next frame like every other answer: a file is small, and a run then takes the same
// frames to its values every time (scripted runs replay exactly).

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "game/app/remote/i_remote_config_service.h"
#include "game/app/remote/remote_config_settings.h"

namespace engine {
class World;
class HttpClient;
}  // namespace engine

namespace game {

class LocalRemoteConfigService : public IRemoteConfigService {
 public:
  /// `http` (not owned) serves the address; when null and an address is configured, the
  /// service makes its own libcurl client. The service must be destroyed before `world`.
  LocalRemoteConfigService(engine::World& world, RemoteConfigSettings settings, engine::HttpClient* http = nullptr);
  ~LocalRemoteConfigService() override;
  LocalRemoteConfigService(const LocalRemoteConfigService&) = delete;
  LocalRemoteConfigService& operator=(const LocalRemoteConfigService&) = delete;

  void CheckDependencies(std::function<void(int status)> done) override;
  void Fetch(std::function<void(bool ok)> done) override;
  void Activate() override;
  [[nodiscard]] std::string GetValue(const std::string& key) const override;
  [[nodiscard]] bool HasValue(const std::string& key) const override;

  /// Reads a document of remote values; false (and `out` untouched) unless it is a JSON
  /// object. Blank text is no document.
  static bool ParseValues(const std::string& text, std::map<std::string, std::string>& out, std::string& why);

 private:
  /// Fetched values, written by a fetch's answer and read by Activate.
  struct Fetched {
    std::mutex mutex;
    std::map<std::string, std::string> values;
  };

  engine::World& m_world;
  RemoteConfigSettings m_settings;
  engine::HttpClient* m_http;
  std::unique_ptr<engine::HttpClient> m_ownHttp;
  std::shared_ptr<Fetched> m_fetched = std::make_shared<Fetched>();
  std::map<std::string, std::string> m_active;  // main thread
};

}  // namespace game
