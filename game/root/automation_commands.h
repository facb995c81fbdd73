#pragma once

namespace engine {
class Application;
}

namespace game {

/// Adds the game's commands to the automation driver: "state" (scenes, loading, coins,
/// open views) and "prefs" (read or write one stored preference).
void RegisterAutomationCommands(engine::Application& app);

}  // namespace game
