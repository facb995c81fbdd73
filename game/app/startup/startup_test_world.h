#pragma once
// A headless world for the start-up tests: a container with the command, profile and
// start-up bindings, stored preferences in a temporary directory, and a content library
// over a temporary content directory that each test fills with the scenes it needs.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "engine/content/content_library.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/reactive/signal_bus.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/log_capture.h"
#include "game/app/commands/commands_installer.h"
#include "game/app/profile/profile_installer.h"
#include "game/app/profile/user.h"
#include "game/app/startup/startup_installer.h"

namespace game::testing {

class StartupWorld {
 public:
  StartupWorld() {
    static std::atomic<int> counter{0};
    m_dir = std::filesystem::temp_directory_path() /
            ("defuse-startup-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(m_dir);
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
    StartupInstaller startup;
    container.Install(startup);
    container.Resolve<User>().SetWorld(world.get());
    world->SetContainer(&container);
    content = std::make_unique<engine::ContentLibrary>(*world, contentDir());
    content->InstallSceneBuilder();
  }
  ~StartupWorld() {
    content.reset();
    world.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }
  StartupWorld(const StartupWorld&) = delete;
  StartupWorld& operator=(const StartupWorld&) = delete;

  [[nodiscard]] std::filesystem::path contentDir() const { return m_dir / "content"; }
  [[nodiscard]] std::filesystem::path dataDir() const { return m_dir / "data"; }

  void WriteScene(const std::string& name, std::string_view json) const {
    std::ofstream(contentDir() / "scenes" / (name + ".json")) << json;
  }
  /// An empty scene with one object, standing in for a feature scene.
  void WritePlaceholderScene(const std::string& name) const {
    WriteScene(name, R"({"objects": [{"name": ")" + name + R"(-root"}]})");
  }
  /// The game's own loading scene, from the real content directory.
  void CopyRealLoadingScene() const {
    std::filesystem::copy_file(std::filesystem::path(DEFUSE_CONTENT_DIR) / "scenes" / "Loading.json",
                               contentDir() / "scenes" / "Loading.json");
  }

  /// Closes and reopens the stored preferences, as a new run of the game would.
  void OpenPrefs() { prefs = engine::PlayerPrefs::Open(dataDir().string()).prefs; }

  [[nodiscard]] User& user() { return container.Resolve<User>(); }
  [[nodiscard]] bool IsLoaded(const std::string& scene) const {
    const engine::Scene* s = world->GetScene(scene);
    return s && s->isLoaded();
  }

  std::unique_ptr<engine::PlayerPrefs> prefs;
  engine::Container container;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::ContentLibrary> content;

 private:
  std::filesystem::path m_dir;
};

using engine::testing::LogCapture;

}  // namespace game::testing
