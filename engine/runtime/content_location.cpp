/*
 * Tests folders on disk in order and records each before its test, so that a failed search still
 * carries the list that Describe puts into its message.
 */
#include "engine/runtime/content_location.h"

#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

ContentLocation::Result ContentLocation::Find(const std::string& given, const std::vector<std::string>& candidates,
                                              const std::string& executableDir) {
  Result result;
  auto look = [&result](const fs::path& folder) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(folder, ec);
    // Normalising works on the text alone: /app/bin/../data is listed as /app/data.
    const fs::path shown = (ec ? folder : absolute).lexically_normal();
    result.tried.push_back(shown.string());
    if (!fs::is_directory(folder, ec)) return false;
    result.directory = shown.string();
    return true;
  };
  // A given folder that is missing ends the search; the candidates are no fallback for it.
  if (!given.empty()) {
    look(given);
    return result;
  }
  for (const std::string& candidate : candidates) {
    const fs::path path(candidate);
    // With no base to join it to, a relative candidate is skipped and stays out of `tried`.
    if (path.is_relative() && executableDir.empty()) continue;
    if (look(path.is_relative() ? fs::path(executableDir) / path : path)) break;
  }
  return result;
}

std::string ContentLocation::ExecutableDirectory() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // An empty result makes Find skip relative candidates.
  return ec ? std::string() : exe.parent_path().string();
}

std::string ContentLocation::Describe(const Result& result) {
  std::string text = "Content folder not found; tried: ";
  if (result.tried.empty()) return text + "no folder (none was given and the executable's folder is unknown)";
  for (size_t i = 0; i < result.tried.size(); ++i) text += (i ? ", " : "") + result.tried[i];
  return text;
}

}  // namespace engine
