#include "engine/core/check.h"

#include <algorithm>
#include <array>

#include "engine/core/log.h"

namespace engine::detail {

namespace {

// The compiler gives the file as it was named on its command line (absolute, or relative
// to the build folder); the log shows it from the project's top folders on.
std::string_view ProjectPath(std::string_view file) {
  constexpr std::array<std::string_view, 5> kTops = {"engine/", "game/", "apps/", "tests/", "bench/"};
  size_t start = std::string_view::npos;
  for (std::string_view top : kTops) {
    if (file.substr(0, top.size()) == top) return file;
    const size_t at = file.rfind(std::string("/").append(top));
    if (at != std::string_view::npos && (start == std::string_view::npos || at > start)) start = at;
  }
  return start == std::string_view::npos ? file : file.substr(start + 1);
}

}  // namespace

void ReportFailedCheck(std::string_view file, int line, std::string_view condition, std::string_view message) {
  log::Error("{0} [check `{1}` failed at {2}:{3}]", message, condition, ProjectPath(file), line);
}

}  // namespace engine::detail
