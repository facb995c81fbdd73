/*
 * Brings remote values into the registered configuration objects, with the last applied values as
 * fallbacks. Start loads those fallbacks, then asks the service to check its dependencies, fetch
 * and activate; the callbacks record progress in a shared state. UpdateConfigs later maps each
 * object, reports the refused values and stores the fallbacks for the next run. m_defaultConfigs
 * links these steps: loading fills it, mapping updates it and saving writes it out whole.
 */
#include "game/app/remote/firebase_manager.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "game/app/profile/i_storage.h"
#include "game/app/profile/unreadable_copies.h"
#include "game/app/remote/crash_reporter.h"
#include "game/app/remote/firebase_config.h"
#include "game/app/remote/firebase_configs_manager.h"
#include "game/app/remote/i_remote_config_analytics.h"
#include "game/app/remote/i_remote_config_service.h"

#ifndef DEFUSE_APP_VERSION
#define DEFUSE_APP_VERSION "0.1.0"
#endif

namespace game {
namespace {
FirebaseManager* g_instance = nullptr;
}  // namespace

DEFUSE_COMPONENT_TYPE(FirebaseManager)

FirebaseManager* FirebaseManager::Instance() {
  return g_instance;
}

void FirebaseManager::Inject(engine::Container& container) {
  // Without a back-end the service is simply unavailable; the rest only narrows what it does.
  m_firebaseConfigManagers = container.Optional<FirebaseConfigsManager>();
  m_service = container.Optional<IRemoteConfigService>();
  m_analytics = container.Optional<IRemoteConfigAnalytics>();
  m_storage = container.Optional<IStorage>();
  m_crashReporter = container.Optional<CrashReporter>();
}

void FirebaseManager::Awake() {
  g_instance = this;
  if (engine::Container* container = world().container()) container->BindComponent<FirebaseManager>(*this);
}

void FirebaseManager::OnDestroy() {
  // A newer manager may have taken the slot in its Awake, and destroying an older one must not
  // clear it.
  if (g_instance == this) g_instance = nullptr;
}

void FirebaseManager::Start() {
  m_appVersion = DEFUSE_APP_VERSION;
  // Loaded even when there is no back-end, because UpdateConfigs saves the whole map: skipping
  // this would replace the stored fallbacks with an empty set.
  LoadDefaults();
  if (!m_service) {
    // No back-end at all is the same as one whose dependencies cannot be resolved.
    engine::log::Warning("Could not resolve all Firebase dependencies: {0}", "no remote configuration service");
    return;
  }
  // The callbacks hold the shared state and not `this`, so an answer that arrives after this
  // component is gone does not write its flags into a destroyed object.
  std::shared_ptr<FetchState> state = m_state;
  IRemoteConfigService* service = m_service;
  const bool needFetch = m_needFetch;
  m_service->CheckDependencies([state, service, needFetch](int status) {
    state->dependencyStatus = status;
    if (status != IRemoteConfigService::kAvailable) {
      engine::log::Warning("Could not resolve all Firebase dependencies: {0}", status);
      return;
    }
    state->isReady = true;
    // Without fetching, the manager is ready but never counts as fetched.
    if (!needFetch) return;
    service->Fetch([state, service](bool ok) {
      // Activate runs before the flag is set, so code that sees isFetched as true finds the values
      // already activated. It runs after a failed fetch too, but the flag then stays false.
      service->Activate();
      state->isFetched = ok;
    });
  });
}

std::string FirebaseManager::GetConfig(const std::string& key) const {
  return m_service ? m_service->GetValue(key) : std::string();
}

// Empty until the service is ready, and also when it holds no such value, so callers cannot tell
// the two apart.
std::string FirebaseManager::GroupID() const {
  return IsReady() ? GetConfig(kGroupIdKey) : std::string();
}

void FirebaseManager::SetDefaultValue(const std::string& key, const std::string& value) {
  m_defaultConfigs[key] = value;
}

std::string FirebaseManager::GetDefaultConfig(const std::string& key) const {
  const auto it = m_defaultConfigs.find(key);
  return it == m_defaultConfigs.end() ? std::string() : it->second;
}

void FirebaseManager::LoadDefaults() {
  // Cleared first, so entries from before the load never mix with the stored ones.
  m_defaultConfigs.clear();
  if (!m_storage) return;
  const std::optional<std::string> text = m_storage->ReadText(kDefaultsKey);
  if (!text || text->empty()) return;
  // The fallback values are a convenience: text that cannot be read costs them, never
  // start-up itself.
  const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    // Kept aside once, before the next save replaces it.
    (void)UnreadableCopies::Keep(*m_storage, kDefaultsKey);
    engine::log::Error("The stored \"{0}\" is unreadable ({1}); starting with no fallback values", kDefaultsKey,
                       doc.is_discarded() ? "not JSON" : "not a JSON object");
    return;
  }
  for (const auto& [key, value] : doc.items()) {
    if (!value.is_string()) {
      (void)UnreadableCopies::Keep(*m_storage, kDefaultsKey);
      engine::log::Error(
          "The stored \"{0}\" is unreadable (the value of \"{1}\" is not a string); starting with no "
          "fallback values",
          kDefaultsKey, key);
      // All or nothing: entries copied before the bad one are dropped too.
      m_defaultConfigs.clear();
      return;
    }
    m_defaultConfigs[key] = value.get<std::string>();
  }
}

void FirebaseManager::SaveDefaults() {
  if (!m_storage) return;
  if (!m_storage->WriteText(kDefaultsKey, nlohmann::json(m_defaultConfigs).dump())) {
    engine::log::Error("Could not store \"{0}\"", kDefaultsKey);
  }
}

void FirebaseManager::UpdateConfigs(bool isTimeOut) {
  if (!m_needFetch) return;
  // Starts a fresh report, so that it lists only the values refused in this pass.
  m_issue = RemoteConfigIssue{};
  m_issue.applicationVersion = m_appVersion;
  if (m_firebaseConfigManagers) {
    for (FirebaseConfig* config : m_firebaseConfigManagers->Configs()) MapConfig(*config);
  }
  // Mapping has to come first, since it fills both the issue sent here and the fallbacks saved
  // next.
  SendReport(isTimeOut);
  SaveDefaults();
}

// Gives each field the received value if it is accepted, else the last applied one, else leaves
// what it holds. Before the service is ready nothing is touched, fallbacks included.
void FirebaseManager::MapConfig(FirebaseConfig& config) {
  if (!IsReady()) return;
  for (const RemoteField& field : config.RemoteFields()) {
    // Fetched values that do not name a key say the back-end no longer tunes it: the field
    // keeps the game's own value, no earlier remote value is kept for it, and nothing is
    // reported. (Without fetched values every key falls back and is reported as before.)
    if (IsFetched() && m_service && !m_service->HasValue(field.key)) {
      m_defaultConfigs.erase(field.key);
      continue;
    }
    const std::string received = GetConfig(field.key);
    const std::string why = field.apply(received);
    if (why.empty()) {
      // The text is stored as received, not rewritten; it has just passed the field's rule, so it
      // can serve as a fallback later.
      m_defaultConfigs[field.key] = received;
      continue;
    }
    const auto fallback = m_defaultConfigs.find(field.key);
    if (fallback != m_defaultConfigs.end()) {
      if (std::string stale = field.apply(fallback->second); !stale.empty()) {
        engine::log::Warning("The last applied value of \"{0}\" is refused too ({1}); the built-in value stays",
                             field.key, stale);
      }
    }
    // Read after the fallback attempt, so it is the value really in force. If "0" is refused and
    // the last applied text was "9", the field becomes 9, and "9" is both stored and reported;
    // with no fallback, a field holding 3 records "3".
    const std::string applied = field.valueText();
    m_defaultConfigs[field.key] = applied;
    m_issue.affectedParameters.push_back({field.key, received, applied, why});
  }
}

void FirebaseManager::SendEvent(const std::string& name) {
  if (m_analytics && m_analytics->SendAppMetricaEvent(name)) {
    engine::log::Info("[event_appmetrica] {0} ()", name);
    return;
  }
  engine::log::Warning("The event \"{0}\" was not sent: {1}", name,
                       m_analytics ? "the analytics back-end did not take it" : "no analytics back-end is bound");
}

void FirebaseManager::SendReport(bool isTimeOut) {
  const std::string message = "[remote_config_issue]: " + engine::Serializer<RemoteConfigIssue>::Write(m_issue).dump();
  // On a timeout the issue is only logged: no analytics event and no crash report follow.
  if (isTimeOut) {
    engine::log::Error("{0}", message);
    return;
  }
  // No refused value means success, which sends its own event and skips the error log.
  if (m_issue.affectedParameters.empty()) {
    SendEvent("remote_config_applied");
    return;
  }
  SendEvent("remote_config_received");
  engine::log::Error("{0}", message);
  // The result can be ignored because the reporter logs its own write failure.
  if (m_crashReporter) m_crashReporter->ReportNonFatal(message, "remote_config");
}

}  // namespace game
