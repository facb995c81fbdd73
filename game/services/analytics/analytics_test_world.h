#pragma once
// Test fixture pieces: a world whose container holds in-memory preferences and an analytics
// queue in a fresh temporary directory, with the analytics object created in it.

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/temp_dir.h"
#include "game/services/analytics/analytics_installer.h"
#include "game/services/analytics/analytics_queue.h"
#include "game/services/analytics/ombrix_ads_analytics.h"

namespace game::testing {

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

  engine::testing::TempDir directory{"defuse_analytics"};
  std::unique_ptr<engine::PlayerPrefs> prefs = engine::PlayerPrefs::OpenInMemory().prefs;
  std::unique_ptr<AnalyticsQueue> queue = AnalyticsQueue::Open(directory.string()).queue;
  engine::Container container;
  engine::World world;
  OmbrixAdsAnalytics* analytics = nullptr;
  int64_t clockMs = 0;
};

}  // namespace game::testing
