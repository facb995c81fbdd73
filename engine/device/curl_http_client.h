#pragma once
// HttpClient over libcurl. One worker thread runs every request concurrently (a curl multi
// handle); each finished request's callback is posted to the world and so runs on the main
// thread at the start of a frame.
//
// Shutdown: the destructor stops the worker at once, aborting requests in flight. Their
// callbacks are dropped, and so are callbacks already posted but not yet run: after the
// destructor returns, no callback of this client runs. Destroy the client before the world.

#include <memory>

#include "engine/device/http_client.h"

namespace engine {

class World;

class CurlHttpClient final : public HttpClient {
 public:
  struct Settings {
    /// Responses larger than this fail with an error instead of filling memory.
    size_t maxBodyBytes = 16u << 20;
    /// At most this many redirects are followed (to http or https only).
    long maxRedirects = 5;
    std::string userAgent = "defuse";
  };

  explicit CurlHttpClient(World& world) : CurlHttpClient(world, Settings{}) {}
  CurlHttpClient(World& world, Settings settings);
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void Get(const std::string& url, const HttpHeaders& headers, double timeoutSeconds, Callback callback) override;
  void Post(const std::string& url, const std::string& body, const std::string& contentType, const HttpHeaders& headers,
            double timeoutSeconds, Callback callback) override;

  /// Whether the address may be fetched: an http or https address with a host.
  [[nodiscard]] static bool IsFetchableUrl(const std::string& url);

 private:
  struct Worker;
  std::unique_ptr<Worker> m_worker;
};

}  // namespace engine
