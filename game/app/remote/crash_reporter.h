#pragma once

#include <string>

namespace game {

/// Non-fatal error reports, kept on the device: one JSON object per line ("time" in UTC,
/// "message", "context") appended to <data directory>/crash_reports.jsonl. Each report is
/// flushed before the call returns, so a crash right after it does not lose it.
class CrashReporter {
 public:
  static constexpr const char* kFileName = "crash_reports.jsonl";

  explicit CrashReporter(const std::string& dataDirectory);

  /// False (after logging why) when the report could not be written.
  bool ReportNonFatal(const std::string& message, const std::string& context);

  [[nodiscard]] const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

}  // namespace game
