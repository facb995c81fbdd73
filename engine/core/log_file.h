#pragma once
// A copy of the log in a file (the game keeps it in its data directory, beside the
// progress), besides the platform log.

#include <cstddef>
#include <string>

namespace engine::log {

/// Also writes every message to the file at `path` from now on (a second call moves the
/// copy to the new file). The file of the previous run is kept once, as "<stem>.1<ext>",
/// and a file grown past kMaxFileBytes starts afresh the same way, so the log of a
/// long-running game stays bounded. Every message is flushed at once: a process killed
/// outright still leaves its last line. Returns the reason when the file cannot be opened
/// (messages then go to stderr only); empty on success.
std::string OpenFile(const std::string& path);
/// Messages go to stderr only again (the file is closed).
void CloseFile();

inline constexpr size_t kMaxFileBytes = size_t{4} << 20;

}  // namespace engine::log
