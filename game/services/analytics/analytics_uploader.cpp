/*
 * Moves pending rows from the local queue to the endpoint, one batch at a time. BeginFrame reads a
 * batch and posts it; the answer comes back through OnAnswered, which marks the rows or sets the
 * time of the next attempt. The in-flight flag, that time and the last revision found empty decide
 * together whether a frame does any work.
 */
#include "game/services/analytics/analytics_uploader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/device/http_client.h"
#include "game/services/analytics/analytics_queue.h"

namespace game {

AnalyticsUploader::AnalyticsUploader(AnalyticsQueue& queue, std::shared_ptr<engine::HttpClient> http, Settings settings)
    : m_queue(queue), m_http(std::move(http)), m_settings(std::move(settings)) {
  // With a size of 0 Pending would return no rows, which BeginFrame would take for an empty queue.
  m_settings.batchSize = std::max<size_t>(m_settings.batchSize, 1);
}

AnalyticsUploader::~AnalyticsUploader() {
  *m_alive = false;
}

// The text is inserted as it is, so it must already be a JSON array: "[]" gives {"events":[]}.
std::string AnalyticsUploader::BatchBody(const std::string& rowsJson) {
  return "{\"events\":" + rowsJson + "}";
}

void AnalyticsUploader::BeginFrame(engine::World& world) {
  m_world = &world;
  if (m_settings.endpoint.empty() || !m_http || m_inFlight) return;
  const double now = world.time().unscaledTime;
  if (now < m_nextAttemptAt) return;
  // Spares a database query per frame while nothing new was committed. The initial UINT64_MAX
  // matches no real revision, so rows left by an earlier run are found although the revision
  // starts at 0.
  if (m_queue.revision() == m_emptyAtRevision) return;
  const std::vector<AnalyticsQueue::Row> rows = m_queue.Pending(m_settings.batchSize);
  if (rows.empty()) {
    m_emptyAtRevision = m_queue.revision();
    return;
  }
  std::vector<int64_t> ids;
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  for (const auto& row : rows) {
    ids.push_back(row.id);
    items.push_back(row.ToJson());
  }
  // The replace handler swaps invalid UTF-8 for the replacement character; the default handler
  // would throw, and one bad string would stop the batch.
  const std::string body = BatchBody(items.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  m_inFlight = true;
  std::weak_ptr<bool> alive = m_alive;
  m_http->Post(m_settings.endpoint, body, "application/json", {}, m_settings.requestTimeoutSeconds,
               [this, alive, ids](const engine::HttpResponse& response) {
                 const std::shared_ptr<bool> live = alive.lock();
                 if (!live || !*live) return;
                 const double answeredAt = m_world ? m_world->time().unscaledTime : 0.0;
                 OnAnswered(response.ok(), response.status, response.error, ids, answeredAt);
               });
}

void AnalyticsUploader::OnAnswered(bool ok, int status, const std::string& error, const std::vector<int64_t>& ids,
                                   double now) {
  m_inFlight = false;
  // An acknowledged batch whose marking fails counts as a failure too: its rows stay pending and
  // are sent again after the wait.
  if (ok && m_queue.MarkUploaded(ids)) {
    m_failures = 0;
    m_nextAttemptAt = now;
    // More may be waiting behind this batch: look again on the next frame.
    m_emptyAtRevision = UINT64_MAX;
    return;
  }
  ++m_failures;
  // With the default settings the waits are 2, 4, 8 and so on up to 256 s after the eighth
  // failure; the ninth would give 512 and is held at 300. Capping the exponent at 30 keeps the
  // power small however long the failures last.
  const double wait =
      std::min(m_settings.maxRetrySeconds, m_settings.firstRetrySeconds * std::pow(2.0, std::min(m_failures - 1, 30)));
  m_nextAttemptAt = now + wait;
  engine::log::Warning("analytics: upload of {0} events failed ({1}); next attempt in {2:.1f} s", ids.size(),
                       error.empty() ? fmt::format("HTTP {0}", status) : error, wait);
}

}  // namespace game
