#pragma once

#include <string>

#include "engine/di/installer.h"
#include "game/app/remote/remote_config_settings.h"

namespace engine {
class World;
class HttpClient;
class ContentLibrary;
}  // namespace engine

namespace game {

/// Binds remote configuration: the list of configuration objects (FirebaseConfigsManager),
/// the back-end (IRemoteConfigService, from RemoteConfigSettings) and the CrashReporter.
/// The FirebaseManager component and its FirebaseWaiter come from the loading scene; they
/// also use IStorage and, when bound, IRemoteConfigAnalytics.
class RemoteInstaller : public engine::Installer {
 public:
  static constexpr const char* kSettingsAsset = "config/remote_config";

  /// `http` (not owned; may be null) serves an HTTP source; without it the back-end makes
  /// its own libcurl client.
  RemoteInstaller(engine::World& world, RemoteConfigSettings settings, std::string dataDirectory,
                  engine::HttpClient* http = nullptr);

  /// The settings asset, or the built-in settings (no source) when it cannot be read.
  static RemoteConfigSettings LoadSettings(engine::ContentLibrary& content);

  void InstallBindings(engine::Container& container) override;

 private:
  engine::World& m_world;
  RemoteConfigSettings m_settings;
  std::string m_dataDirectory;
  engine::HttpClient* m_http;
};

}  // namespace game
