/*
 * Builds the surroundings a FirebaseManager needs and leaves out only the service. A test
 * constructs RemoteTestWorld, binds its service, adds its configurations to `configs`, then calls
 * StartManager. SampleConfig supplies fields whose validators refuse some values that parse, and
 * RecordingAnalytics keeps event names in order for comparison.
 */
#pragma once
// A headless world for the remote configuration tests: a container with stored
// preferences (in memory) as IStorage, the configuration list, a crash reporter in a
// temporary directory and a recorder of analytics events. The back-end is the test's.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/temp_dir.h"
#include "game/app/profile/player_prefs_storage.h"
#include "game/app/remote/crash_reporter.h"
#include "game/app/remote/firebase_config.h"
#include "game/app/remote/firebase_configs_manager.h"
#include "game/app/remote/firebase_manager.h"
#include "game/app/remote/i_remote_config_analytics.h"
#include "game/app/remote/i_remote_config_service.h"

namespace game::testing {

class RecordingAnalytics : public IRemoteConfigAnalytics {
 public:
  // Returning true reports the event as sent.
  bool SendAppMetricaEvent(const std::string& name) override {
    events.push_back(name);
    return true;
  }
  std::vector<std::string> events;
};

enum class SampleMode { Easy, Hard };

}  // namespace game::testing

// Stands before SampleConfig, whose constructor registers a field of this enum.
DEFUSE_ENUM_NAMES(game::testing::SampleMode, {"Easy", game::testing::SampleMode::Easy},
                  {"Hard", game::testing::SampleMode::Hard});

namespace game::testing {

/// A configuration object with one field of every marker.
struct SampleConfig : FirebaseConfig {
  using Mode = SampleMode;
  struct Bonus {
    int duration = 30;
    float multiplier = 1.5F;
    template <typename T>
    static void DescribeFields(T& t) {
      t("duration", &Bonus::duration)("multiplier", &Bonus::multiplier);
    }
  };

  // These initial values are what a test sees when nothing remote was applied.
  bool flag = false;
  int count = 3;
  float rate = 0.5F;
  std::string name = "base";
  std::vector<int> rewards = {10, 20};
  Bonus bonus;
  Mode mode = Mode::Easy;

  SampleConfig() {
    RemoteBoolField("t_flag", flag);
    // A validator returns an empty text to accept. For example, 8 passes, while 0 parses as an
    // integer but is refused with this reason.
    RemoteIntField("t_count", count).Validate([](const int& v) { return v > 0 ? "" : "the count must be positive"; });
    RemoteFloatField("t_rate", rate);
    RemoteStringField("t_name", name);
    RemoteIntListField("t_rewards", rewards).Validate([](const std::vector<int>& v) {
      return v.empty() ? "the list is empty" : "";
    });
    // The check sees the whole parsed object: a multiplier of 1.2 passes, 0.9 would not.
    RemoteJSONField("t_bonus", bonus).Validate([](const Bonus& b) {
      return b.multiplier >= 1.0F ? "" : "the multiplier must be at least 1";
    });
    RemoteEnumField("t_mode", mode);
  }
};

class RemoteTestWorld {
 public:
  // Preferences come first because the storage is built on them, and the world receives the
  // container only once the shared bindings are in place.
  RemoteTestWorld() {
    prefs = engine::PlayerPrefs::OpenInMemory().prefs;
    storage = std::make_shared<PlayerPrefsStorage>(*prefs);
    crashReporter = std::make_shared<CrashReporter>(temp.string());
    world = std::make_unique<engine::World>();
    container.BindSingle<engine::World>(*world);
    container.BindSingle<IStorage>(std::shared_ptr<IStorage>(storage));
    container.BindSingle<FirebaseConfigsManager>(configs);
    container.BindSingle<IRemoteConfigAnalytics>(analytics);
    container.BindSingle<CrashReporter>(crashReporter);
    world->SetContainer(&container);
  }
  // Ends the world while the container, the list and the analytics still exist, since its
  // components may use them until they are destroyed.
  ~RemoteTestWorld() { world.reset(); }
  // The container is bound to members of this object and the world points at the container, so a
  // copy would refer to the original.
  RemoteTestWorld(const RemoteTestWorld&) = delete;
  RemoteTestWorld& operator=(const RemoteTestWorld&) = delete;

  // Call this before StartManager. The service stays owned by the test.
  void BindService(IRemoteConfigService& service) { container.BindSingle<IRemoteConfigService>(service); }

  /// A FirebaseManager started on a new object (one frame runs, so Start has been called).
  FirebaseManager* StartManager(bool needFetch = true) {
    engine::Object* o = world->CreateObject("firebase");
    // The object is inactive while the component is added, so m_needFetch is set before Start can
    // run.
    o->SetActive(false);
    auto* manager = o->AddComponent<FirebaseManager>();
    manager->m_needFetch = needFetch;
    o->SetActive(true);
    world->TickFrames(1);
    return manager;
  }

  // Must precede `dir`, whose initialiser reads it.
  engine::testing::TempDir temp{"defuse-remote"};
  std::filesystem::path dir = temp.path();
  std::unique_ptr<engine::PlayerPrefs> prefs;
  std::shared_ptr<PlayerPrefsStorage> storage;
  std::shared_ptr<CrashReporter> crashReporter;
  FirebaseConfigsManager configs;
  RecordingAnalytics analytics;
  engine::Container container;
  // Declared last, as it depends on the container above.
  std::unique_ptr<engine::World> world;
};

}  // namespace game::testing
