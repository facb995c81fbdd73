#pragma once
// One-off user-acquisition milestones: the 1st, 3rd, 5th and 10th session, a return on the
// day after the first, so many watched ads, so many finished levels, ad clicks in the first
// week, a session on each of the first three days. The counters persist under
// "AnalyticsData"; each milestone is sent once, to the user-acquisition back-ends, without
// the common parameters, and the record is saved right after.
//
// Start-up order matters: the record is loaded first (the storage answers through an
// observable, possibly later), and only then is this run counted and saved. Counting before
// the load finished would save a fresh record over the stored one and send the first-run
// milestones again. Levels finished and ads watched before the record is in are kept and
// applied once it is.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/di/container.h"
#include "engine/reactive/subscription.h"
#include "game/services/analytics/analytics_data.h"

namespace game {

class IStorage;
class IAdsSdk;
class OmbrixAdsAnalytics;
class UtcClock;

class UAEventsController : public engine::Component {
  DEFUSE_COMPONENT(UAEventsController)
 public:
  static constexpr const char* SavePath = "AnalyticsData";
  /// Where the first unreadable record is copied before a fresh one replaces it; later
  /// unreadable records go to "AnalyticsData.unreadable.1", ".2", … (UnreadableCopies).
  static constexpr const char* kUnreadableCopyKey = "AnalyticsData.unreadable";

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_logSessionsDays", &UAEventsController::m_logSessionsDays);
    t("m_sessionsForLog", &UAEventsController::m_sessionsForLog);
    t("m_setsForLog", &UAEventsController::m_setsForLog);
    t("m_watchAdsForLog", &UAEventsController::m_watchAdsForLog);
  }

  /// IStorage from the container (or Initialize); the ads network (IAdsSdk) when one is
  /// bound; the milestones go out through the container's OmbrixAdsAnalytics.
  void Inject(engine::Container& container) override;
  void Initialize(IStorage& storage, IAdsSdk* ads = nullptr);
  void SetClock(const UtcClock& clock) { m_clock = &clock; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void OnApplicationPause(bool paused) override { m_pause = paused; }

  /// The casual level flow reports each level-up with the level just finished.
  void LevelCompleted(int level);
  void OneSessionEachThreeDaysEvent();
  void AdsClickedEvent();
  /// Each closed interstitial and each rewarded video that paid counts as a watched ad.
  void WatchedAd();

  [[nodiscard]] const AnalyticsData& Data() const { return m_data; }
  /// True once the stored record is in and this run has been counted.
  [[nodiscard]] bool loaded() const { return m_loaded; }

 private:
  enum class Phase {
    WaitingForRemoteConfig,  // milestones wait until remote configuration is ready
    Loading,                 // the storage query or load is under way
    Ready,                   // the record is in and this run is counted
  };

  void BeginLoad();
  void OnRecordLoaded();
  void CheckWatchedAds();
  void CheckLevels(int level);
  void Send(const std::string& name);
  void Save();
  [[nodiscard]] int64_t NowTicks() const;

  int m_logSessionsDays = 7;
  std::vector<int> m_sessionsForLog{1, 3, 5, 10};
  std::vector<int> m_setsForLog{1, 3, 7, 14, 30, 60};
  std::vector<int> m_watchAdsForLog{10, 30, 50, 100};
  double m_currentLogSessionTime = 0.0;
  bool m_loggedLongSession = false;
  bool m_pause = false;

  AnalyticsData m_data;
  AnalyticsDataPersistence m_persistence{m_data};
  IStorage* m_storage = nullptr;
  IAdsSdk* m_ads = nullptr;
  const UtcClock* m_clock = nullptr;
  engine::ServiceRef<OmbrixAdsAnalytics> m_fanOut;
  Phase m_phase = Phase::WaitingForRemoteConfig;
  bool m_loaded = false;
  bool m_duplicate = false;
  int m_pendingLevel = 0;
  int m_pendingWatchedAds = 0;
  engine::Subscription m_query;
  engine::Subscription m_load;
};

}  // namespace game
