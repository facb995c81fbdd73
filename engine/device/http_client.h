#pragma once
// HTTP requests for the services that talk to the outside (remote configuration,
// geolocation, analytics upload). Requests never block the frame: they run elsewhere and
// their callbacks are delivered on the main thread, at the start of a frame.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpResponse {
  /// The HTTP status, or 0 when no response arrived (then `error` says why).
  int status = 0;
  std::string body;
  /// Empty when a response arrived; otherwise why none did (refused address, connection
  /// failure, timeout, client shut down …).
  std::string error;
  [[nodiscard]] bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;
  /// The timeout used when a request passes zero or less.
  static constexpr double kDefaultTimeoutSeconds = 30.0;

  virtual ~HttpClient() = default;

  /// Only http and https addresses are fetched; any other gets an error response.
  /// `timeoutSeconds` bounds the whole request, connection included.
  virtual void Get(const std::string& url, const HttpHeaders& headers, double timeoutSeconds, Callback callback) = 0;
  virtual void Post(const std::string& url, const std::string& body, const std::string& contentType,
                    const HttpHeaders& headers, double timeoutSeconds, Callback callback) = 0;
};

}  // namespace engine
