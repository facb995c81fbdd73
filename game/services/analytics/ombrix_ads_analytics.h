#pragma once
// The one way game code sends analytics events: a named event with parameters, offered to
// every registered back-end adapter whose flag is in the requested mask, with the common
// parameters (time, level, session, coins, time in game) added unless the caller opts out.
//
// The session number counts runs: "session_id" in the stored preferences holds the next
// run's number. "session_pause_time" holds the wall-clock milliseconds of the last pause or
// resume, which is how a long enough break is reported as the end of a session.
//
// The fan-out is also where remote configuration sends its own events, and it follows the
// remote configuration service: the back-end that depends on it takes events from the frame
// the service reports ready. The "coins" parameter is the profile's balance at the moment
// an event is sent.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/di/container.h"
#include "game/app/remote/i_remote_config_analytics.h"
#include "game/services/ads/i_ads_analytics.h"
#include "game/services/analytics/analytics_event.h"
#include "game/services/analytics/analytics_type.h"

namespace engine {
class PlayerPrefs;
}

namespace game {

class AnalyticsManager;
class FirebaseManager;
class User;

class OmbrixAdsAnalytics : public engine::Component, public IAdsAnalytics, public IRemoteConfigAnalytics {
  DEFUSE_COMPONENT(OmbrixAdsAnalytics)
 public:
  static constexpr const char* kSessionIdKey = "session_id";
  static constexpr const char* kSessionPauseTimeKey = "session_pause_time";

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_SessionStartNewDurationSeconds", &OmbrixAdsAnalytics::m_SessionStartNewDurationSeconds);
  }

  /// The live fan-out (the last one created), or null. The same object is bound in the
  /// container while it is the instance, which is how components reach it.
  [[nodiscard]] static OmbrixAdsAnalytics* Instance();
  [[nodiscard]] static int64_t SystemNowMilliseconds();

  /// The stored preferences come from the container; without them every run is session 1
  /// and no pause time is kept. The profile (for the balance) and the remote configuration
  /// service are optional too.
  void Inject(engine::Container& container) override;
  void Awake() override;
  /// Turns remote-configuration readiness on once the service reports ready.
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  /// The usual call: common parameters are always added (replacing a caller's parameter of
  /// the same name). Returns whether at least one back-end took the event.
  bool CustomEvent(const std::string& customEvent, const AnalyticsParameters& customEventParams = {},
                   AnalyticsType analyticsType = AnalyticsType::AppMetrica);
  /// With a prepared event; `useStaticParams` false sends it exactly as given.
  bool CustomEvent(const AnalyticsEvent& analyticsEvent, AnalyticsType analyticsType, bool useStaticParams = true);

  /// Remote configuration's events: the name alone, to the AppMetrica back-end.
  bool SendAppMetricaEvent(const std::string& name) override;

  /// Ads events reach the main back-end with the common parameters.
  void SendAdsEvent(const std::string& eventName, const AdsEventParams& parameters) override;

  /// Adapters are offered events in registration order; registering twice changes nothing.
  void RegisterAnalyticsManager(AnalyticsManager* manager);
  void UnregisterAnalyticsManager(AnalyticsManager* manager);
  [[nodiscard]] const std::vector<AnalyticsManager*>& managers() const { return m_managers; }

  /// Sends "session_end" with "end_timestamp" (the stored pause time) when the pause lasted
  /// at least SessionStartNewDurationSeconds; false, sending nothing, otherwise or when no
  /// readable pause time is stored.
  bool SendSessionEndEvent(const AnalyticsParameters& parameters = {});

  /// Set once the remote configuration service reports ready (Update follows it); until
  /// then the back-end that depends on it drops its events.
  void SetRemoteConfigReady(bool ready = true) { m_remoteConfigReady = ready; }
  [[nodiscard]] bool IsRemoteConfigReady() const { return m_remoteConfigReady; }

  /// Extra parameters for every event that gets the common ones. A name already present
  /// keeps its value.
  std::function<std::optional<AnalyticsParameters>()> GetStaticParamsFunc;

  [[nodiscard]] int LevelNumber() const { return m_levelNumber; }
  void SetLevelNumber(int value) { m_levelNumber = value; }
  [[nodiscard]] double Coins() const { return m_coins; }
  void SetCoins(double value) { m_coins = value; }
  [[nodiscard]] int SubLevelNumber() const { return m_subLevelNumber; }
  void SetSubLevelNumber(int value) { m_subLevelNumber = value; }
  [[nodiscard]] int SessionId() const { return sessionId; }
  [[nodiscard]] int64_t NowTimestampMilliseconds() const;
  /// The stored pause time, when there is one that reads as an integer.
  [[nodiscard]] std::optional<int64_t> SessionPauseTimestampMilliseconds() const;
  [[nodiscard]] double SessionStartNewDurationSeconds() const { return m_SessionStartNewDurationSeconds; }

  /// Tests set the wall clock (milliseconds since 1970-01-01 UTC).
  void SetClock(std::function<int64_t()> nowMilliseconds) { m_now = std::move(nowMilliseconds); }

 private:
  void AddCommonParameters(AnalyticsEvent& event) const;

  double m_SessionStartNewDurationSeconds = 1.0;
  std::vector<AnalyticsManager*> m_managers;
  int m_levelNumber = 0;
  double m_coins = 0.0;
  int m_subLevelNumber = 0;
  int sessionId = 1;
  bool m_remoteConfigReady = false;
  engine::PlayerPrefs* m_prefs = nullptr;
  User* m_user = nullptr;
  engine::ServiceRef<FirebaseManager> m_remoteConfig;
  std::function<int64_t()> m_now;
};

}  // namespace game
