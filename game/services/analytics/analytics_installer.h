#pragma once

#include <memory>
#include <string>

#include "engine/di/installer.h"
#include "game/services/analytics/analytics_uploader.h"

namespace engine {
class HttpClient;
class Object;
class World;
}  // namespace engine

namespace game {

/// Binds the analytics queue (AnalyticsQueue, opened in the data directory) and, when an
/// upload endpoint is configured, adds the uploader to the world. Without an endpoint the
/// events stay local (database and JSON lines).
class AnalyticsInstaller : public engine::Installer {
 public:
  struct Settings {
    /// The app's data directory (where the stored preferences live).
    std::string dataDirectory;
    AnalyticsUploader::Settings upload;
  };

  /// `http` carries the uploads; null with an endpoint set: a libcurl client of its own.
  AnalyticsInstaller(engine::World& world, Settings settings, std::shared_ptr<engine::HttpClient> http = nullptr);
  void InstallBindings(engine::Container& container) override;

  /// Creates the kept "Analytics" object with the fan-out, the four adapters and the
  /// milestone controller, injected from the world's container.
  static engine::Object* CreateServices(engine::World& world);

 private:
  engine::World& m_world;
  Settings m_settings;
  std::shared_ptr<engine::HttpClient> m_http;
};

}  // namespace game
