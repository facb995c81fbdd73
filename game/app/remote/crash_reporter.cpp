/*
 * Appends each report as one JSON line to a file under the data directory, opening and closing
 * that file within the call so that no stream is held between reports.
 */
#include "game/app/remote/crash_reporter.h"

#include <fmt/chrono.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"

namespace game {

CrashReporter::CrashReporter(const std::string& dataDirectory)
    : m_path((std::filesystem::path(dataDirectory) / kFileName).string()) {}

bool CrashReporter::ReportNonFatal(const std::string& message, const std::string& context) {
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(m_path).parent_path();
  // A failure here is not thrown; it shows when the file below cannot be opened.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  const auto now = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
  const nlohmann::json line = {
      {"time", fmt::format("{:%Y-%m-%dT%H:%M:%S}Z", now)}, {"message", message}, {"context", context}};
  std::ofstream out(m_path, std::ios::app | std::ios::binary);
  // dump() escapes line breaks inside strings, which keeps a report on one line.
  out << line.dump() << '\n';
  out.flush();
  if (!out) {
    engine::log::Error("Could not write a crash report to {0}", m_path);
    return false;
  }
  return true;
}

}  // namespace game
