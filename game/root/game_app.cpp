#include "game/root/game_app.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/device/fake_device.h"
#include "engine/device/sdl_device.h"
#include "engine/di/container.h"
#include "engine/reactive/signal_bus.h"
#include "engine/runtime/application.h"
#include "game/app/commands/commands_installer.h"
#include "game/app/profile/profile_installer.h"
#include "game/app/profile/user.h"
#include "game/app/remote/firebase_configs_manager.h"
#include "game/app/remote/i_remote_config_analytics.h"
#include "game/app/remote/remote_installer.h"
#include "game/app/startup/startup_installer.h"
#include "game/app/ui/localization_table.h"
#include "game/app/ui/ui_installer.h"
#include "game/levels/config/level_config_installer.h"
#include "game/levels/config/level_remote_configs.h"
#include "game/rewards/rewards_installer.h"
#include "game/root/automation_commands.h"
#include "game/services/ads/ads_installer.h"
#include "game/services/ads/ads_remote_configs.h"
#include "game/services/ads/i_ads_analytics.h"
#include "game/services/analytics/analytics_installer.h"
#include "game/services/analytics/ombrix_ads_analytics.h"
#include "game/workshop/workshop_installer.h"
#include "game/workshop/workshop_remote_configs.h"

namespace game {

void InstallGame(engine::Application& app) {
  engine::Container& c = app.container();
  if (!c.HasBinding<engine::SignalBus>()) c.BindSingle<engine::SignalBus>(std::make_shared<engine::SignalBus>());
  // Vibration, links and dialogs: the desktop's own in a window, a recording stand-in when
  // headless (tests and automation must not buzz or open browsers).
  if (!c.HasBinding<engine::Device>()) {
    if (app.options().headless) {
      c.BindSingle<engine::Device>(std::make_shared<engine::FakeDevice>());
    } else {
      c.BindSingle<engine::Device>(std::make_shared<engine::SdlDevice>());
    }
  }
  CommandsInstaller commands;
  c.Install(commands);
  if (app.prefs()) {
    ProfileInstaller profile;
    c.Install(profile);
    c.Resolve<User>().SetWorld(&app.world());
    StartupInstaller startup;
    c.Install(startup);
    // Analytics: every back-end appends to its durable local queue in the data directory;
    // nothing is uploaded while no endpoint is configured.
    AnalyticsInstaller analytics(app.world(), {app.dataDirectory(), {}});
    c.Install(analytics);
    AnalyticsInstaller::CreateServices(app.world());
    if (auto* fanOut = c.TryResolve<OmbrixAdsAnalytics>()) {
      c.BindComponent<IAdsAnalytics>(*fanOut);
      c.BindComponent<IRemoteConfigAnalytics>(*fanOut);
    }
  } else {
    engine::log::Error("The profile cannot be kept without stored preferences: {}", app.prefsError());
  }
  UiInstaller ui;
  c.Install(ui);
  if (!c.HasBinding<LocalizationTable>()) c.BindSingle<LocalizationTable>(std::make_shared<LocalizationTable>());

  // Configuration, then remote configuration over it: every remotely tunable object is
  // listed with the remote values' manager before the loading scene's waiter maps them.
  LevelConfigInstaller levels;
  c.Install(levels);
  // The workshop: its tables, its record (loaded by the loading scene's LoadingWorkshop)
  // and its economy over the profile.
  WorkshopInstaller workshop(app.world());
  c.Install(workshop);
  RewardsInstaller rewards;
  c.Install(rewards);
  RemoteInstaller remote(app.world(), RemoteInstaller::LoadSettings(app.content()), app.dataDirectory());
  c.Install(remote);
  LevelRemoteConfigs::RegisterAll(c.Resolve<FirebaseConfigsManager>(), c);
  WorkshopRemoteConfigs::RegisterAll(c.Resolve<FirebaseConfigsManager>(), c);
  RewardsInstaller::RegisterRemote(c.Resolve<FirebaseConfigsManager>(), c);
  // Ads over the built-in test ad network; the ads controller takes the analytics above.
  AdsInstaller ads(app.world(), &app.content());
  c.Install(ads);
  AdsInstaller::CreateAdsObject(app.world());
  AdsRemoteConfigs::RegisterAll(c.Resolve<FirebaseConfigsManager>(), c);
  RegisterAutomationCommands(app);
}

}  // namespace game
