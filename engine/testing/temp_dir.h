#pragma once
// Test helper: a fresh folder of its own under the system's temporary directory, removed
// with everything in it when the helper goes. The name is unique across processes and
// threads (mkdtemp), so tests that run in parallel never share a folder; the prefix only
// tells whose folder a leftover one was (a killed test leaves its folder behind).

#include <stdlib.h>  // mkdtemp

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace engine::testing {

class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "defuse") {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
      throw std::runtime_error("TempDir: cannot create " + pattern + ": " + std::strerror(errno));
    }
    m_path = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  [[nodiscard]] const std::filesystem::path& path() const { return m_path; }
  [[nodiscard]] std::string string() const { return m_path.string(); }
  [[nodiscard]] std::filesystem::path operator/(const std::filesystem::path& relative) const {
    return m_path / relative;
  }

 private:
  std::filesystem::path m_path;
};

}  // namespace engine::testing
