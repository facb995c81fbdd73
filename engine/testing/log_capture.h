#pragma once
// Test helper: captures the log lines of a level (and above) while alive.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace engine::testing {

class LogCapture {
 public:
  explicit LogCapture(log::Level minimum = log::Level::Error) {
    log::SetSink([this, minimum](log::Level level, std::string_view message) {
      if (level >= minimum) lines.emplace_back(message);
    });
  }
  ~LogCapture() { log::SetSink({}); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  /// Lines containing `text`.
  [[nodiscard]] int Count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  std::vector<std::string> lines;
};

}  // namespace engine::testing
