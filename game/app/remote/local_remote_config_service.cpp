/*
 * Serves remote values in two stages, so that a fetch never changes what the game is reading.
 * Fetch parses a document into a store guarded by a mutex, and Activate copies that store into the
 * active map that GetValue and HasValue read. Callers therefore fetch, wait for the answer,
 * activate and only then read. A failed fetch leaves both stages as they were.
 */
#include "game/app/remote/local_remote_config_service.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/content/asset_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/device/curl_http_client.h"

namespace game {

DEFUSE_ASSET_TYPE(RemoteConfigSettings)

LocalRemoteConfigService::LocalRemoteConfigService(engine::World& world, RemoteConfigSettings settings,
                                                   engine::HttpClient* http)
    : m_world(world), m_settings(std::move(settings)), m_http(http) {
  // An own client is made only when an address will be fetched; file and empty set-ups never touch
  // m_http, which may then stay null.
  if (!m_http && !m_settings.url.empty()) {
    m_ownHttp = std::make_unique<engine::CurlHttpClient>(world);
    m_http = m_ownHttp.get();
  }
}

// Defined here because the header only forward-declares HttpClient, and destroying the unique_ptr
// needs the complete type.
LocalRemoteConfigService::~LocalRemoteConfigService() = default;

void LocalRemoteConfigService::CheckDependencies(std::function<void(int status)> done) {
  // Answered later, as a back-end would, never from inside the call.
  m_world.Post([done = std::move(done)] { done(kAvailable); });
}

bool LocalRemoteConfigService::ParseValues(const std::string& text, std::map<std::string, std::string>& out,
                                           std::string& why) {
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    why = text.find_first_not_of(" \t\r\n") == std::string::npos ? "the document is empty" : "the document is not JSON";
    return false;
  }
  if (!doc.is_object()) {
    why = "the document is not a JSON object";
    return false;
  }
  // Collected aside and moved out at the end. Strings lose their JSON quotes and other values keep
  // their JSON text: {"a": "x", "b": [7, 8]} gives a = x and b = [7,8].
  std::map<std::string, std::string> values;
  for (const auto& [key, value] : doc.items())
    values[key] = value.is_string() ? value.get<std::string>() : value.dump();
  out = std::move(values);
  return true;
}

void LocalRemoteConfigService::Fetch(std::function<void(bool ok)> done) {
  // The callback holds its own reference to the store, so an HTTP answer that arrives after the
  // service is gone still writes to live memory.
  std::shared_ptr<Fetched> fetched = m_fetched;
  auto store = [fetched](const std::string& source, const std::string& text) {
    std::map<std::string, std::string> values;
    std::string why;
    if (!ParseValues(text, values, why)) {
      engine::log::Warning("Remote configuration from {0} is unusable: {1}", source, why);
      return false;
    }
    // Parsing is finished by now, so the lock covers just the swap of values.
    std::lock_guard lock(fetched->mutex);
    fetched->values = std::move(values);
    return true;
  };

  // The address wins when a file is configured too. This answer comes straight from the client's
  // callback, while the other branches post theirs to the world.
  if (!m_settings.url.empty()) {
    const std::string url = m_settings.url;
    m_http->Get(url, {}, m_settings.fetchTimeoutSeconds,
                [done = std::move(done), store, url](const engine::HttpResponse& response) {
                  if (!response.ok()) {
                    engine::log::Warning(
                        "Remote configuration fetch from {0} failed: {1}", url,
                        response.error.empty() ? "HTTP status " + std::to_string(response.status) : response.error);
                    done(false);
                    return;
                  }
                  done(store(url, response.body));
                });
    return;
  }
  if (m_settings.file.empty()) {
    // Nothing configured: the empty document, fetched without fail.
    {
      std::lock_guard lock(fetched->mutex);
      // Values of an earlier fetch must go, or the next Activate would bring them back.
      fetched->values.clear();
    }
    m_world.Post([done = std::move(done)] { done(true); });
    return;
  }
  const std::string& file = m_settings.file;
  bool ok = false;
  if (std::ifstream in(file, std::ios::binary); in) {
    std::ostringstream text;
    text << in.rdbuf();
    ok = store(file, text.str());
  } else {
    engine::log::Warning("Remote configuration file {0} cannot be read", file);
  }
  m_world.Post([done = std::move(done), ok] { done(ok); });
}

void LocalRemoteConfigService::Activate() {
  std::lock_guard lock(m_fetched->mutex);
  // Copied rather than moved, so activating again without a new fetch keeps the same values.
  m_active = m_fetched->values;
}

std::string LocalRemoteConfigService::GetValue(const std::string& key) const {
  const auto it = m_active.find(key);
  return it == m_active.end() ? std::string() : it->second;
}

// Tells a blank value from an absent key, for which GetValue returns the same empty text.
bool LocalRemoteConfigService::HasValue(const std::string& key) const {
  return m_active.count(key) > 0;
}

}  // namespace game
