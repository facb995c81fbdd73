/*
 * Fills the engine's options for a headless, automated run and hooks the game's installation to
 * the start event before Init, so the hook is in place when the application starts.
 */
#include "game/player/headless_game.h"

#include "game/root/game_app.h"

namespace game::player {

std::unique_ptr<engine::Application> LaunchHeadlessGame(const HeadlessGameOptions& options) {
  engine::ApplicationOptions o;
  o.headless = true;
  o.automation = true;
  o.contentDirectory = options.contentDirectory;
  o.dataDirectory = options.dataDirectory;
  o.scene = game::kLoadingScene;
  o.seed = options.seed;
  o.seedGiven = options.seed != 0;
  auto app = std::make_unique<engine::Application>(o);
  app->onStart.Add([](engine::Application& a) { game::InstallGame(a); });
  if (!app->Init()) return nullptr;
  return app;
}

}  // namespace game::player
