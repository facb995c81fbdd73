/*
 * Get and Post send nothing: they record the request and queue its callback. Respond gives its
 * response to the oldest callback, so the order of requests alone decides which one is answered.
 */
#include "engine/device/fake_http_client.h"

namespace engine {

void FakeHttpClient::Get(const std::string& url, const HttpHeaders& headers, double timeoutSeconds, Callback callback) {
  // The two empty fields are the body and content type, which a GET does not carry.
  requests.push_back({"GET", url, {}, {}, headers, timeoutSeconds});
  m_callbacks.push_back(std::move(callback));
}

void FakeHttpClient::Post(const std::string& url, const std::string& body, const std::string& contentType,
                          const HttpHeaders& headers, double timeoutSeconds, Callback callback) {
  requests.push_back({"POST", url, body, contentType, headers, timeoutSeconds});
  m_callbacks.push_back(std::move(callback));
}

bool FakeHttpClient::Respond(const HttpResponse& response) {
  if (m_callbacks.empty()) return false;
  // Taken out first: the callback may make the next request.
  Callback callback = std::move(m_callbacks.front());
  m_callbacks.erase(m_callbacks.begin());
  if (callback) callback(response);
  return true;
}

}  // namespace engine
