#pragma once
// An HttpClient for tests: records each request and answers it only when the test says so,
// on the calling (main) thread.

#include <string>
#include <vector>

#include "engine/device/http_client.h"

namespace engine {

class FakeHttpClient final : public HttpClient {
 public:
  struct Request {
    std::string method;  // "GET" or "POST"
    std::string url;
    std::string body;
    std::string contentType;
    HttpHeaders headers;
    double timeoutSeconds = 0;
  };

  void Get(const std::string& url, const HttpHeaders& headers, double timeoutSeconds, Callback callback) override;
  void Post(const std::string& url, const std::string& body, const std::string& contentType, const HttpHeaders& headers,
            double timeoutSeconds, Callback callback) override;

  /// Answers the oldest unanswered request. Returns false when none is waiting.
  bool Respond(const HttpResponse& response);
  [[nodiscard]] size_t pending() const { return m_callbacks.size(); }

  /// Every request made, answered or not, in order.
  std::vector<Request> requests;

 private:
  std::vector<Callback> m_callbacks;
};

}  // namespace engine
