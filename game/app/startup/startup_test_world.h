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
#include "game/app/profile/profile_test_world.h"
#include "game/app/startup/startup_installer.h"

namespace game::testing {

class StartupWorld : public ProfileTestWorld {
 public:
  StartupWorld() : ProfileTestWorld("defuse-startup") {
    StartupInstaller startup;
    container.Install(startup);
    FinishSetup();
  }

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

  [[nodiscard]] bool IsLoaded(const std::string& scene) const {
    const engine::Scene* s = world->GetScene(scene);
    return s && s->isLoaded();
  }
};

using engine::testing::LogCapture;

}  // namespace game::testing
