/*
 * Takes the game's events, completes them with common parameters and offers each one to the
 * registered adapters. Inject has to run before Awake, which uses the preferences to number the
 * session; adapters have to register after Awake, which empties their list. Update watches remote
 * configuration until it is ready, and the pause handler stores the time from which the
 * session-end event is later built.
 */
#include "game/services/analytics/ombrix_ads_analytics.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/storage/player_prefs.h"
#include "game/app/profile/coins_currency.h"
#include "game/app/profile/stored_counter.h"
#include "game/app/profile/user.h"
#include "game/app/remote/firebase_manager.h"
#include "game/services/analytics/analytics_manager.h"

namespace game {

DEFUSE_COMPONENT_TYPE(OmbrixAdsAnalytics)

namespace {
// Points at the object whose Awake ran last, and is null before the first one and after that
// object is destroyed.
OmbrixAdsAnalytics* g_instance = nullptr;
}

OmbrixAdsAnalytics* OmbrixAdsAnalytics::Instance() {
  return g_instance;
}

int64_t OmbrixAdsAnalytics::SystemNowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void OmbrixAdsAnalytics::Inject(engine::Container& container) {
  if (auto* prefs = container.Optional<engine::PlayerPrefs>()) m_prefs = prefs;
  if (auto* user = container.Optional<User>()) m_user = user;
  // Kept as a handle and resolved again on each Update, because the service's object may disappear
  // in between.
  m_remoteConfig = container.Lookup<FirebaseManager>();
}

void OmbrixAdsAnalytics::Update() {
  if (m_remoteConfigReady) return;
  // Readiness is one-way: the service's object may go with the loading scene afterwards.
  const FirebaseManager* remote = m_remoteConfig.get();
  if (remote && remote->IsReady()) SetRemoteConfigReady(true);
}

void OmbrixAdsAnalytics::Awake() {
  g_instance = this;
  if (engine::Container* container = world().container()) container->BindComponent<OmbrixAdsAnalytics>(*this);
  m_managers.clear();
  if (m_prefs) {
    // Sessions count from 1; the count stops at the largest int.
    constexpr int kMaxSessionId = std::numeric_limits<int>::max();
    sessionId = static_cast<int>(StoredCounter::Read(*m_prefs, kSessionIdKey, 1, kMaxSessionId, 1));
    // The next number is stored at once, so a session that ends abruptly has still used up its
    // own: the first run takes 1 and leaves 2 for the following one.
    m_prefs->SetInt(kSessionIdKey, StoredCounter::Next(sessionId, kMaxSessionId));
  }
}

void OmbrixAdsAnalytics::OnDestroy() {
  // A newer object may already have taken the place in its Awake; only the current holder clears
  // it.
  if (g_instance == this) g_instance = nullptr;
}

void OmbrixAdsAnalytics::OnApplicationPause(bool /*paused*/) {
  if (m_prefs) m_prefs->SetString(kSessionPauseTimeKey, std::to_string(NowTimestampMilliseconds()));
}

int64_t OmbrixAdsAnalytics::NowTimestampMilliseconds() const {
  // A clock set from outside, as tests do, takes precedence over the system time.
  return m_now ? m_now() : SystemNowMilliseconds();
}

std::optional<int64_t> OmbrixAdsAnalytics::SessionPauseTimestampMilliseconds() const {
  if (!m_prefs || !m_prefs->HasKey(kSessionPauseTimeKey)) return std::nullopt;
  const std::string text = m_prefs->GetString(kSessionPauseTimeKey);
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be one number: "170x" parses as 170 but stops before the end and is
  // rejected, as is a value too large for 64 bits.
  if (ec != std::errc() || at != end || text.empty()) return std::nullopt;
  return value;
}

void OmbrixAdsAnalytics::AddCommonParameters(AnalyticsEvent& event) const {
  event.SetParameter("event_timestamp", std::to_string(NowTimestampMilliseconds()));
  event.SetParameter("level_number", std::to_string(m_levelNumber));
  event.SetParameter("session_id", std::to_string(sessionId));
  // The stored sub-level counts from 0 and the reported stage from 1, so sub-level 0 is sent as
  // "1".
  event.SetParameter("stage_number", std::to_string(m_subLevelNumber + 1));
  // Fixed notation without decimals keeps large balances free of an exponent: 1500000.0 becomes
  // "1500000".
  event.SetParameter("coins", fmt::format("{0:.0f}", m_coins));
  // Sent as a number, unlike the values above, with the fraction cut off: 12.9 s becomes 12.
  event.SetParameter("secs_in_game", static_cast<int64_t>(world().time().realtimeSinceStartup));
  if (!GetStaticParamsFunc) return;
  const std::optional<AnalyticsParameters> extra = GetStaticParamsFunc();
  // The provider may decline by returning nothing. A value that is not an object is ignored too,
  // since items() on an array would yield its indexes as parameter names.
  if (!extra || !extra->is_object()) return;
  // A provider naming a parameter the event already has must not break sending: the
  // event's value stands.
  for (const auto& [key, value] : extra->items()) event.AddParameter(key, value);
}

bool OmbrixAdsAnalytics::CustomEvent(const std::string& customEvent, const AnalyticsParameters& customEventParams,
                                     AnalyticsType analyticsType) {
  return CustomEvent(AnalyticsEvent(customEvent, customEventParams), analyticsType, true);
}

bool OmbrixAdsAnalytics::CustomEvent(const AnalyticsEvent& analyticsEvent, AnalyticsType analyticsType,
                                     bool useStaticParams) {
  // Works on a copy: the caller's event stays unchanged, and the adapters all see the same
  // timestamp and balance because the parameters are added once, before the loop.
  AnalyticsEvent event = analyticsEvent;
  if (useStaticParams) {
    // The balance changes in many places (rewards, purchases, a new profile); reading it
    // when an event goes out keeps every event's "coins" exact.
    if (m_user) {
      // When the user has no coins item, the amount set last is sent.
      if (const auto coins = m_user->GetItem(CoinsCurrency::kId)) SetCoins(coins->Value());
    }
    AddCommonParameters(event);
  }
  // An adapter may unregister while handling an event; offer to the ones present now.
  const std::vector<AnalyticsManager*> managers = m_managers;
  bool taken = false;
  // The adapter is called on the left of ||, so one that took the event does not keep the later
  // ones from being offered it. The result is true when at least one took it.
  for (AnalyticsManager* manager : managers) taken = manager->CustomEvent(event, analyticsType) || taken;
  return taken;
}

// Sends the bare name: the false leaves out the common parameters and the provider's extras.
bool OmbrixAdsAnalytics::SendAppMetricaEvent(const std::string& name) {
  return CustomEvent(AnalyticsEvent(name, AnalyticsParameters::object()), AnalyticsType::AppMetrica, false);
}

void OmbrixAdsAnalytics::SendAdsEvent(const std::string& eventName, const AdsEventParams& parameters) {
  AnalyticsParameters params = AnalyticsParameters::object();
  for (const auto& [key, value] : parameters) params[key] = value;
  // This overload adds the common parameters, which overwrite nothing here but the names set by
  // SetParameter; the answer whether an adapter took the event is dropped.
  CustomEvent(eventName, params, AnalyticsType::AppMetrica);
}

void OmbrixAdsAnalytics::RegisterAnalyticsManager(AnalyticsManager* manager) {
  // A second registration is ignored, as it would deliver each event to that adapter twice.
  if (!manager || std::find(m_managers.begin(), m_managers.end(), manager) != m_managers.end()) return;
  m_managers.push_back(manager);
}

void OmbrixAdsAnalytics::UnregisterAnalyticsManager(AnalyticsManager* manager) {
  // An adapter that was never registered, or has already been removed, leaves the list as it is.
  m_managers.erase(std::remove(m_managers.begin(), m_managers.end(), manager), m_managers.end());
}

// Returns false when no readable pause time is stored or the pause was shorter than the configured
// duration. True means the event was offered, even if no adapter took it.
bool OmbrixAdsAnalytics::SendSessionEndEvent(const AnalyticsParameters& parameters) {
  const std::optional<int64_t> pausedAt = SessionPauseTimestampMilliseconds();
  if (!pausedAt) return false;
  // Whole seconds, rounded towards zero: a pause of 29,999 ms counts as 29 s and does not reach a
  // limit of 30.
  const int64_t pausedSeconds = (NowTimestampMilliseconds() - *pausedAt) / 1000;
  if (static_cast<double>(pausedSeconds) < m_SessionStartNewDurationSeconds) return false;
  AnalyticsEvent event("session_end", parameters);
  // The session is reported as ending at the stored pause time, while event_timestamp, added on
  // sending, holds the current time. The preferences cannot be null here, because a pause time was
  // read from them.
  event.SetParameter("end_timestamp", m_prefs->GetString(kSessionPauseTimeKey));
  CustomEvent(event, AnalyticsType::AppMetrica, true);
  return true;
}

}  // namespace game
