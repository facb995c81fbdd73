#pragma once
// Where the game's content folder is. A folder given on the command line is taken as it
// is; otherwise a program lists where its content lies relative to its executable (the
// build tree's source folder, an install prefix's data folder), so that it starts from any
// working directory. When no folder is there, the answer lists every folder tried.

#include <string>
#include <vector>

namespace engine {

class ContentLocation {
 public:
  struct Result {
    /// The content folder; empty when none was found.
    std::string directory;
    /// Every folder looked at, in order, as absolute paths where they could be made so.
    std::vector<std::string> tried;
    explicit operator bool() const { return !directory.empty(); }
  };

  /// `given` (non-empty) must be a folder. With `given` empty the first folder of
  /// `candidates` that exists is taken; relative candidates are taken from `executableDir`.
  [[nodiscard]] static Result Find(const std::string& given, const std::vector<std::string>& candidates,
                                   const std::string& executableDir);

  /// The folder of the running executable; empty when the system does not say.
  [[nodiscard]] static std::string ExecutableDirectory();

  /// "Content folder not found; tried: a, b" for a failed search.
  [[nodiscard]] static std::string Describe(const Result& result);
};

}  // namespace engine
