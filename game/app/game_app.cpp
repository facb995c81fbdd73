/*
 * Installs the game's services into the application's container in order: signal bus, commands,
 * profile and startup, UI, and last the automation commands. Profile and startup need stored
 * preferences; without them an error is logged and the rest is still installed.
 */
#include "game/app/game_app.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/reactive/signal_bus.h"
#include "engine/runtime/application.h"
#include "game/app/automation_commands.h"
#include "game/app/commands/commands_installer.h"
#include "game/app/profile/profile_installer.h"
#include "game/app/profile/user.h"
#include "game/app/startup/startup_installer.h"
#include "game/app/ui/ui_installer.h"

namespace game {

void InstallGame(engine::Application& app) {
  engine::Container& c = app.container();
  // A signal bus bound before this call is kept instead of being replaced.
  if (!c.HasBinding<engine::SignalBus>()) c.BindSingle<engine::SignalBus>(std::make_shared<engine::SignalBus>());
  CommandsInstaller commands;
  c.Install(commands);
  if (app.prefs()) {
    ProfileInstaller profile;
    c.Install(profile);
    c.Resolve<User>().SetWorld(&app.world());
    StartupInstaller startup;
    c.Install(startup);
  } else {
    engine::log::Error("The profile cannot be kept without stored preferences: {}", app.prefsError());
  }
  UiInstaller ui;
  c.Install(ui);
  RegisterAutomationCommands(app);
}

}  // namespace game
