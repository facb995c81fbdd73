#pragma once
// Test fixture pieces: a world whose container holds in-memory preferences and an analytics
// queue in a fresh temporary directory, with the analytics object created in it.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/storage/player_prefs.h"
#include "game/services/analytics/analytics_installer.h"
#include "game/services/analytics/analytics_queue.h"
#include "game/services/analytics/ombrix_ads_analytics.h"

namespace game::testing {

/// A directory removed with the object.
struct TempDirectory {
  TempDirectory() {
    static std::atomic<int> serial{0};
    path = (std::filesystem::temp_directory_path() /
            ("defuse_analytics_" + std::to_string(getpid()) + "_" + std::to_string(serial++)))
               .string();
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDirectory() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

/// Names of the rows a back-end received, oldest first.
inline std::vector<std::string> NamesOf(const AnalyticsQueue& queue, const std::string& backend) {
  std::vector<std::string> names;
  for (const auto& row : queue.Rows(backend)) names.push_back(row.name);
  return names;
}

struct AnalyticsWorld {
  AnalyticsWorld() {
    container.BindSingle<engine::PlayerPrefs>(*prefs);
    container.BindSingle<AnalyticsQueue>(*queue);
    world.SetContainer(&container);
  }
  /// The analytics object; adapters register at the first frame.
  OmbrixAdsAnalytics& Start(int64_t nowMs = 1'700'000'000'000) {
    engine::Object* object = AnalyticsInstaller::CreateServices(world);
    analytics = object->GetComponent<OmbrixAdsAnalytics>();
    analytics->SetClock([this] { return clockMs; });
    clockMs = nowMs;
    world.TickFrames(1);
    return *analytics;
  }

  TempDirectory directory;
  std::unique_ptr<engine::PlayerPrefs> prefs = engine::PlayerPrefs::OpenInMemory().prefs;
  std::unique_ptr<AnalyticsQueue> queue = AnalyticsQueue::Open(directory.path).queue;
  engine::Container container;
  engine::World world;
  OmbrixAdsAnalytics* analytics = nullptr;
  int64_t clockMs = 0;
};

}  // namespace game::testing
