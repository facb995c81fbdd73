/*
 * Turns sessions, watched ads, finished levels and ad clicks into one-off milestone events, based
 * on a stored record of counters. Update waits for the fan-out to report remote configuration
 * ready, BeginLoad then fetches or creates the record, and OnRecordLoaded counts the run and
 * applies the ads and levels held back until then. For sessions, ads and levels the record keeps
 * the highest threshold already sent; a threshold is due when it lies above that mark and at or
 * below the current value.
 */
#include "game/services/analytics/ua_events_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "game/app/profile/i_storage.h"
#include "game/app/profile/unreadable_copies.h"
#include "game/app/profile/utc_clock.h"
#include "game/services/ads/i_ads_sdk.h"
#include "game/services/analytics/ombrix_ads_analytics.h"

namespace game {

DEFUSE_COMPONENT_TYPE(UAEventsController)

namespace {
UAEventsController* g_uaEvents = nullptr;
constexpr int64_t kTicksPerDay = UtcClock::kTicksPerSecond * 60 * 60 * 24;
}  // namespace

void UAEventsController::Inject(engine::Container& container) {
  // Fields are replaced only when the container has the service, so values given through
  // Initialize survive.
  if (auto* storage = container.Optional<IStorage>()) m_storage = storage;
  if (auto* ads = container.Optional<IAdsSdk>()) m_ads = ads;
  m_fanOut = container.Lookup<OmbrixAdsAnalytics>();
}

void UAEventsController::Initialize(IStorage& storage, IAdsSdk* ads) {
  m_storage = &storage;
  m_ads = ads;
}

void UAEventsController::Awake() {
  if (g_uaEvents && g_uaEvents != this) {
    // The flag keeps OnEnable, OnDisable and Update idle on this copy, so it neither counts ads
    // nor loads the record a second time.
    m_duplicate = true;
    world().Destroy(&object());
    return;
  }
  g_uaEvents = this;
  if (engine::Container* container = world().container()) container->BindComponent<UAEventsController>(*this);
  if (object().parent() == nullptr) world().DontDestroyOnLoad(&object());
}

void UAEventsController::OnEnable() {
  if (!m_ads || m_duplicate) return;
  // The handlers capture this and are registered under it as owner; OnDisable removes them by that
  // owner.
  m_ads->onInterstitialAdClosed.AddUnique(this, [this] { WatchedAd(); });
  m_ads->onRewardedVideoAdRewarded.AddUnique(this, [this](const AdPlacement&) { WatchedAd(); });
  // Clicks are counted only through AdsClickedEvent, which content may bind to a control.
  m_ads->onRewardedVideoAdClicked.AddUnique(this, [] {});
  m_ads->onInterstitialAdClicked.AddUnique(this, [] {});
  m_ads->onBannerAdClicked.AddUnique(this, [] {});
}

void UAEventsController::OnDisable() {
  if (!m_ads || m_duplicate) return;
  m_ads->onInterstitialAdClosed.RemoveOwner(this);
  m_ads->onRewardedVideoAdRewarded.RemoveOwner(this);
  m_ads->onRewardedVideoAdClicked.RemoveOwner(this);
  m_ads->onInterstitialAdClicked.RemoveOwner(this);
  m_ads->onBannerAdClicked.RemoveOwner(this);
}

void UAEventsController::OnDestroy() {
  // A duplicate being destroyed must not clear the pointer to the surviving controller.
  if (g_uaEvents == this) g_uaEvents = nullptr;
}

int64_t UAEventsController::NowTicks() const {
  return (m_clock ? *m_clock : UtcClock::System()).NowTicks();
}

void UAEventsController::Update() {
  // BeginLoad moves the phase on, so the load starts only once.
  if (m_phase != Phase::WaitingForRemoteConfig || m_duplicate) return;
  const OmbrixAdsAnalytics* fanOut = m_fanOut.get();
  if (!fanOut || !fanOut->IsRemoteConfigReady()) return;
  BeginLoad();
}

void UAEventsController::BeginLoad() {
  if (!m_storage) {
    engine::log::Error("UAEventsController: no storage; milestones are off");
    // Ready ends the polling in Update, but m_loaded stays false, so no milestone is sent in this
    // run.
    m_phase = Phase::Ready;
    return;
  }
  // Must precede Subscribe: a storage that answers at once reaches OnRecordLoaded inside that
  // call, and setting Loading afterwards would overwrite Ready.
  m_phase = Phase::Loading;
  m_query = m_storage->HasProperty(SavePath).Subscribe([this](const bool& exists) {
    if (!exists) {
      m_data.m_firstLaunch = NowTicks();
      Save();
      OnRecordLoaded();
      return;
    }
    m_load = m_storage->Load(m_persistence, SavePath).Subscribe([this](const bool& ok) {
      if (!ok) {
        // The record cannot be read: keep its text aside (each unreadable version once) and
        // go on with a fresh one rather than stop sending milestones for good.
        const std::optional<std::string> copy = UnreadableCopies::Keep(*m_storage, SavePath);
        engine::log::Error("UAEventsController: \"{0}\" is unreadable; a copy is kept under \"{1}\"", SavePath,
                           copy.value_or("(nowhere: the copy failed)"));
        // Clears whatever the failed load left behind, so counting restarts from a fresh record.
        m_data = AnalyticsData{};
        m_data.m_firstLaunch = NowTicks();
      }
      OnRecordLoaded();
    });
  });
}

void UAEventsController::OnRecordLoaded() {
  // A second answer would count the same run twice.
  if (m_phase == Phase::Ready) return;
  m_phase = Phase::Ready;
  m_loaded = true;
  m_data.m_sessionsCount += 1;
  // With 2 sessions stored and 1 as the mark, this run makes 3: threshold 1 is skipped, 3 is sent,
  // 5 is not reached. The list must ascend, since sending a threshold raises the mark past smaller
  // ones.
  for (int t : m_sessionsForLog) {
    if (m_data.m_loggedSession < t && t <= m_data.m_sessionsCount) {
      m_data.m_loggedSession = t;
      Send(fmt::format("sessions_start_{0}", t));
    }
  }
  const int64_t now = NowTicks();
  // Both ends count: a start 25 hours after the first launch qualifies, one after 49 hours does
  // not.
  if (!m_data.m_dayOneEventSended && now >= m_data.m_firstLaunch + kTicksPerDay &&
      now <= m_data.m_firstLaunch + 2 * kTicksPerDay) {
    m_data.m_dayOneEventSended = true;
    Send("day_1_session");
  }
  Save();
  // What happened while the record was loading counts now, against the stored counters.
  if (m_pendingWatchedAds > 0) {
    // Held-back ads are added in one step: 9 stored and 3 pending give 12, which passes 10 in a
    // single check.
    m_data.m_watchedAdsCount += m_pendingWatchedAds;
    m_pendingWatchedAds = 0;
    CheckWatchedAds();
  }
  if (m_pendingLevel > 0) CheckLevels(std::exchange(m_pendingLevel, 0));
}

void UAEventsController::WatchedAd() {
  if (!m_loaded) {
    ++m_pendingWatchedAds;
    return;
  }
  m_data.m_watchedAdsCount += 1;
  CheckWatchedAds();
}

void UAEventsController::CheckWatchedAds() {
  for (int t : m_watchAdsForLog) {
    if (m_data.m_loggedWatchedAds < t && t <= m_data.m_watchedAdsCount) {
      m_data.m_loggedWatchedAds = t;
      Send(fmt::format("ad_performed_inter_{0}", t));
    }
  }
  // Saved even when no threshold was passed, because the count itself has changed.
  Save();
}

void UAEventsController::LevelCompleted(int level) {
  if (!m_loaded) {
    // The highest level is enough, since it also passes every threshold a lower one would.
    m_pendingLevel = std::max(m_pendingLevel, level);
    return;
  }
  CheckLevels(level);
}

// The level is compared, not counted: 8 sends 1, 3 and 7 in order, and reporting 8 again sends and
// saves nothing.
void UAEventsController::CheckLevels(int level) {
  bool changed = false;
  for (int t : m_setsForLog) {
    if (m_data.m_loggedSet < t && t <= level) {
      m_data.m_loggedSet = t;
      Send(fmt::format("level_{0}_finished", t));
      changed = true;
    }
  }
  if (changed) Save();
}

void UAEventsController::AdsClickedEvent() {
  if (!m_loaded) return;
  if (NowTicks() > m_data.m_firstLaunch + m_logSessionsDays * kTicksPerDay) return;
  m_data.m_adsClickedCount += 1;
  // The count grows by one per click, so equality is met just once; later clicks are still
  // counted.
  if (m_data.m_adsClickedCount == 5) Send("5_ad_clicks_in_7_days");
  Save();
}

void UAEventsController::OneSessionEachThreeDaysEvent() {
  if (!m_loaded) return;
  const int64_t now = NowTicks();
  const int64_t first = m_data.m_firstLaunch;
  if (now >= first + 3 * kTicksPerDay) return;
  auto within = [&](int fromDay, int toDay) {
    return now >= first + fromDay * kTicksPerDay && now <= first + toDay * kTicksPerDay;
  };
  // At most one day is marked per call. A time exactly on a boundary belongs to both days, and the
  // earlier one takes it unless already marked.
  if (!m_data.m_dayOneLongSessionSended && within(0, 1)) {
    m_data.m_dayOneLongSessionSended = true;
  } else if (!m_data.m_dayTwoLongSessionSended && within(1, 2)) {
    m_data.m_dayTwoLongSessionSended = true;
  } else if (!m_data.m_dayThreeLongSessionSended && within(2, 3)) {
    m_data.m_dayThreeLongSessionSended = true;
    // Day three completes the series only if both earlier days were marked.
    if (m_data.m_dayOneLongSessionSended && m_data.m_dayTwoLongSessionSended && !m_data.m_longSessionSended) {
      m_data.m_longSessionSended = true;
      Send("1_session_each_3_days");
    }
  } else {
    return;
  }
  Save();
}

void UAEventsController::Send(const std::string& name) {
  if (OmbrixAdsAnalytics* fanOut = m_fanOut.get()) {
    // The last argument leaves out the common parameters.
    fanOut->CustomEvent(AnalyticsEvent(name), AnalyticsType::UA, false);
  }
}

void UAEventsController::Save() {
  if (m_storage && !m_storage->Save(m_persistence, SavePath)) {
    engine::log::Error("UAEventsController: \"{0}\" could not be saved", SavePath);
  }
}

}  // namespace game
