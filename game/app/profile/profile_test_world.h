#pragma once
// Test helper: a headless world with the command and profile bindings, stored preferences
// in a temporary directory, and a content library over a temporary content directory.
// Feature test worlds derive from it, install their own bindings and call FinishSetup.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/reactive/signal_bus.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/temp_dir.h"
#include "game/app/commands/commands_installer.h"
#include "game/app/profile/profile_installer.h"
#include "game/app/profile/user.h"

namespace game::testing {

class ProfileTestWorld {
 public:
  explicit ProfileTestWorld(const std::string& prefix) : m_dir(prefix) {
    std::filesystem::create_directories(contentDir() / "scenes");
    OpenPrefs();
    world = std::make_unique<engine::World>();
    container.BindSingle<engine::World>(*world);
    container.BindSingle<engine::PlayerPrefs>(*prefs);
    container.BindSingle<engine::SignalBus>(std::make_shared<engine::SignalBus>());
    CommandsInstaller commands;
    container.Install(commands);
    ProfileInstaller profile;
    container.Install(profile);
    user().SetWorld(world.get());
  }
  ~ProfileTestWorld() {
    content.reset();
    world.reset();
  }
  ProfileTestWorld(const ProfileTestWorld&) = delete;
  ProfileTestWorld& operator=(const ProfileTestWorld&) = delete;

  [[nodiscard]] std::filesystem::path contentDir() const { return m_dir / "content"; }
  [[nodiscard]] std::filesystem::path dataDir() const { return m_dir / "data"; }
  void WriteFile(const std::string& path, std::string_view text) const { std::ofstream(contentDir() / path) << text; }

  /// Closes and reopens the stored preferences, as a new run of the game would.
  void OpenPrefs() { prefs = engine::PlayerPrefs::Open(dataDir().string()).prefs; }

  [[nodiscard]] User& user() { return container.Resolve<User>(); }

  std::unique_ptr<engine::PlayerPrefs> prefs;
  engine::Container container;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::ContentLibrary> content;

 protected:
  /// After the derived world's own bindings: the world injects from the container and
  /// scenes load from the content directory.
  void FinishSetup() {
    world->SetContainer(&container);
    content = std::make_unique<engine::ContentLibrary>(*world, contentDir());
    content->InstallSceneBuilder();
  }

 private:
  engine::testing::TempDir m_dir;
};

}  // namespace game::testing
