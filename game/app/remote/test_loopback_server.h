#pragma once
// Test helper: a loopback HTTP server serving the documents a test registers by path. A
// "slow" path never answers: it holds the connection until the client hangs up or the
// server stops. Unknown paths get 404.

#include <map>
#include <string>
#include <vector>

#include "engine/testing/loopback_http_server.h"

namespace game::testing {

class LoopbackServer {
 public:
  [[nodiscard]] bool ok() const { return m_server.ok(); }
  [[nodiscard]] std::string Url(const std::string& path) const { return m_server.Url(path); }
  void Serve(const std::string& path, std::string body) {
    m_server.Locked([&] { m_documents[path] = std::move(body); });
  }
  void ServeSlow(const std::string& path) {
    m_server.Locked([&] { m_slow.push_back(path); });
  }
  [[nodiscard]] int requests() {
    return m_server.Locked([this] { return m_requests; });
  }

 private:
  engine::testing::HttpReply Answer(const engine::testing::HttpRequest& request) {
    ++m_requests;
    engine::testing::HttpReply reply;
    for (const auto& slow : m_slow) {
      if (slow == request.path) reply.holdWhile = [] { return true; };
    }
    if (const auto it = m_documents.find(request.path); it != m_documents.end()) {
      reply.body = it->second;
    } else {
      reply.status = 404;
      reply.body = "no such document";
    }
    return reply;
  }

  std::map<std::string, std::string> m_documents;
  std::vector<std::string> m_slow;
  int m_requests = 0;
  engine::testing::LoopbackHttpServer m_server{[this](const engine::testing::HttpRequest& r) { return Answer(r); }};
};

}  // namespace game::testing
