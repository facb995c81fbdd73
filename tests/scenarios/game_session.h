#pragma once
// Test helper: the whole game, headless, over the shipped content and a fresh data
// directory per test, driven through the automation commands as a script would drive it.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/serialize.h"
#include "engine/runtime/application.h"
#include "engine/runtime/automation_driver.h"
#include "engine/testing/temp_dir.h"
#include "game/root/game_app.h"

namespace scenarios {

class GameSession : public ::testing::Test {
 protected:
  using Json = engine::Json;

  // The game creates its data directory itself, as on a first launch.
  engine::testing::TempDir temp{"defuse-scenario"};
  std::filesystem::path data = temp / "data";
  /// The game's content; a test that changes shipped data plays a copy.
  std::filesystem::path contentDirectory = DEFUSE_CONTENT_DIR;

  /// Starts the game on its loading scene (a later launch over the same data directory is
  /// the player's next run).
  std::unique_ptr<engine::Application> Launch(uint64_t seed = 0) {
    engine::ApplicationOptions o;
    o.headless = true;
    o.automation = true;
    o.contentDirectory = contentDirectory.string();
    o.dataDirectory = data.string();
    o.scene = game::kLoadingScene;
    o.seed = seed;
    o.seedGiven = seed != 0;
    auto app = std::make_unique<engine::Application>(o);
    app->onStart.Add([](engine::Application& a) { game::InstallGame(a); });
    EXPECT_TRUE(app->Init());
    return app;
  }

  /// One automation command; a refused one fails the test.
  static Json Send(engine::Application& app, const Json& request) {
    Json answer = Json::parse(app.automation().HandleLine(request.dump()));
    EXPECT_TRUE(answer["ok"].get<bool>()) << request.dump() << " -> " << answer.dump();
    return answer;
  }
};

}  // namespace scenarios
