#pragma once
// The remote configuration service of the running game. At start it loads the values last
// applied (preference "firebase_default_config"), asks the back-end whether it can serve
// values and, when it can, fetches them. The start-up waiter (FirebaseWaiter) then calls
// UpdateConfigs once, on the main thread, which maps every registered configuration object:
// a remote text that is refused (it does not parse, or parses to a value that means nothing
// usable) gives way to the last applied value, or the built-in one, and is reported.
//
// Threads: back-end answers only record flags (readiness, status, fetched) in a shared
// state that the waiter's background thread may poll; all mapping runs on the main thread.

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/app/remote/remote_config_issue.h"

namespace game {

class FirebaseConfig;
class FirebaseConfigsManager;
class IRemoteConfigService;
class IRemoteConfigAnalytics;
class IStorage;
class CrashReporter;

class FirebaseManager : public engine::Component {
  DEFUSE_COMPONENT(FirebaseManager)
 public:
  static constexpr const char* kDefaultsKey = "firebase_default_config";
  static constexpr const char* kGroupIdKey = "group_id";

  /// Flags set by the back-end's answers, readable from any thread.
  struct FetchState {
    std::atomic<bool> isReady{false};
    std::atomic<bool> isFetched{false};
    std::atomic<int> dependencyStatus{-1};
  };

  /// Scene data may turn fetching (and with it mapping) off.
  bool m_needFetch = true;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_needFetch", &FirebaseManager::m_needFetch);
  }

  /// The live instance (the last one created), or null. The same object is bound in the
  /// container while it is the instance, which is how components reach it.
  static FirebaseManager* Instance();

  void Inject(engine::Container& container) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  [[nodiscard]] bool IsReady() const { return m_state->isReady; }
  [[nodiscard]] bool IsFetched() const { return m_state->isFetched; }
  [[nodiscard]] int DependencyStatus() const { return m_state->dependencyStatus; }
  [[nodiscard]] std::shared_ptr<const FetchState> SharedFetchState() const { return m_state; }
  [[nodiscard]] const std::string& AppVersion() const { return m_appVersion; }

  /// The remote text of `key` (empty when absent or when no back-end is bound).
  [[nodiscard]] std::string GetConfig(const std::string& key) const;
  /// The player's experiment group: the remote "group_id" once the back-end is ready.
  [[nodiscard]] std::string GroupID() const;

  void SetDefaultValue(const std::string& key, const std::string& value);
  /// The last applied text of `key`; empty when the key is unknown.
  [[nodiscard]] std::string GetDefaultConfig(const std::string& key) const;
  [[nodiscard]] const std::map<std::string, std::string>& DefaultConfigs() const { return m_defaultConfigs; }

  /// Maps every registered configuration object, sends the parameters report and stores
  /// the applied values. Does nothing when fetching is off.
  void UpdateConfigs(bool isTimeOut);
  /// Maps one object (only when the back-end is ready); refused values join the report
  /// list of the current pass.
  void MapConfig(FirebaseConfig& config);

  /// Sends an event to the AppMetrica back-end and, once the back-end has taken it, logs
  /// "[event_appmetrica] <name> ()"; an event no back-end took is logged as not sent.
  void SendEvent(const std::string& name);

  /// The report of the last UpdateConfigs.
  [[nodiscard]] const RemoteConfigIssue& LastIssue() const { return m_issue; }

 private:
  void LoadDefaults();
  void SaveDefaults();
  void SendReport(bool isTimeOut);

  FirebaseConfigsManager* m_firebaseConfigManagers = nullptr;
  IRemoteConfigService* m_service = nullptr;
  IRemoteConfigAnalytics* m_analytics = nullptr;
  IStorage* m_storage = nullptr;
  CrashReporter* m_crashReporter = nullptr;
  std::string m_appVersion;
  std::shared_ptr<FetchState> m_state = std::make_shared<FetchState>();
  std::map<std::string, std::string> m_defaultConfigs;
  RemoteConfigIssue m_issue;
};

}  // namespace game
