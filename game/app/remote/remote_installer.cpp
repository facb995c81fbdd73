/*
 * Adds the configuration list, the remote back-end and the crash reporter to the container.
 * LoadSettings is static so that the settings can be read first and handed to the constructor;
 * they are kept until InstallBindings builds the service from them.
 */
#include "game/app/remote/remote_installer.h"

#include <memory>

#include "engine/content/content_library.h"
#include "engine/core/log.h"
#include "engine/di/container.h"
#include "game/app/remote/crash_reporter.h"
#include "game/app/remote/firebase_configs_manager.h"
#include "game/app/remote/local_remote_config_service.h"

namespace game {

RemoteInstaller::RemoteInstaller(engine::World& world, RemoteConfigSettings settings, std::string dataDirectory,
                                 engine::HttpClient* http)
    : m_world(world), m_settings(std::move(settings)), m_dataDirectory(std::move(dataDirectory)), m_http(http) {}

RemoteConfigSettings RemoteInstaller::LoadSettings(engine::ContentLibrary& content) {
  RemoteConfigSettings settings;
  // A failed load is not fatal: it is logged and start-up goes on.
  if (!content.LoadAsset(kSettingsAsset, settings)) {
    engine::log::Warning("No remote configuration settings in {0}; remote values are off", kSettingsAsset);
  }
  return settings;
}

void RemoteInstaller::InstallBindings(engine::Container& container) {
  container.BindSingle<FirebaseConfigsManager>();
  // The service is created here, while binding, and bound under its interface type, so users do
  // not depend on the local implementation.
  container.BindSingle<IRemoteConfigService>(
      std::shared_ptr<IRemoteConfigService>(std::make_shared<LocalRemoteConfigService>(m_world, m_settings, m_http)));
  container.BindSingle<CrashReporter>(std::make_shared<CrashReporter>(m_dataDirectory));
}

}  // namespace game
