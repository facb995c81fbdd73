#pragma once
// Sends the queued analytics events to a collecting endpoint in batches, as JSON POSTs
// through the engine's HttpClient, whose requests run on its worker thread: the frame only
// reads a batch from the local queue and later marks it, it never waits on the network.
//
// One request is in flight at a time. A batch is marked uploaded only after a 2xx answer;
// any other answer (or none) leaves it queued and the next attempt waits twice as long as
// the one before, up to a ceiling. Delivery is at least once: an acknowledgement lost on
// the way back sends the batch again, and each item carries its row id so that the
// receiver can drop repeats.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine {
class HttpClient;
}

namespace game {

class AnalyticsQueue;

class AnalyticsUploader : public engine::WorldSystem {
 public:
  struct Settings {
    /// The http or https address that receives the batches; empty: nothing is uploaded.
    std::string endpoint;
    size_t batchSize = 100;
    /// The wait after the first failed attempt; each further failure doubles it.
    double firstRetrySeconds = 2.0;
    double maxRetrySeconds = 300.0;
    double requestTimeoutSeconds = 20.0;
  };

  /// `http` must outlive the uploader or be shared with it; answers that arrive after the
  /// uploader is gone are ignored.
  AnalyticsUploader(AnalyticsQueue& queue, std::shared_ptr<engine::HttpClient> http, Settings settings);
  ~AnalyticsUploader() override;

  /// Starts the next batch when one is due (unscaled time: pausing the game's clock does
  /// not hold uploads back).
  void BeginFrame(engine::World& world) override;

  [[nodiscard]] bool uploading() const { return m_inFlight; }
  /// Failed attempts since the last success.
  [[nodiscard]] int failures() const { return m_failures; }
  [[nodiscard]] const Settings& settings() const { return m_settings; }

  /// The body of one batch: {"events": [row, ...]}.
  [[nodiscard]] static std::string BatchBody(const std::string& rowsJson);

 private:
  void OnAnswered(bool ok, int status, const std::string& error, const std::vector<int64_t>& ids, double now);

  AnalyticsQueue& m_queue;
  std::shared_ptr<engine::HttpClient> m_http;
  Settings m_settings;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
  engine::World* m_world = nullptr;
  bool m_inFlight = false;
  int m_failures = 0;
  double m_nextAttemptAt = 0.0;
  // The queue revision when it was last found empty: nothing to do until it moves.
  uint64_t m_emptyAtRevision = UINT64_MAX;
};

}  // namespace game
