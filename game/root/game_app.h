#pragma once
// The game's composition root: binds every game service in the application's container,
// adds the game's automation commands and starts the game in its loading scene.

namespace engine {
class Application;
}

namespace game {

/// The scene the game starts in.
inline constexpr const char* kLoadingScene = "Loading";

/// Called from the application's onStart, before the first frame.
void InstallGame(engine::Application& app);

}  // namespace game
