#pragma once
// Logging to the platform log (stderr and, when configured, a file). Formatting uses
// fmt's "{0}" placeholders, the same as the game's quoted log texts.

#include <fmt/core.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine::log {

enum class Level { Debug, Info, Warning, Error };

void Write(Level level, std::string_view message);

/// Test hook: every message is also passed here (empty function to remove).
void SetSink(std::function<void(Level, std::string_view)> sink);
/// Messages below this level are dropped (default Info; DEFUSE_LOG=debug lowers it).
void SetMinimumLevel(Level level);

template <typename... Args>
void Debug(fmt::format_string<Args...> f, Args&&... args) {
  Write(Level::Debug, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Info(fmt::format_string<Args...> f, Args&&... args) {
  Write(Level::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Warning(fmt::format_string<Args...> f, Args&&... args) {
  Write(Level::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Error(fmt::format_string<Args...> f, Args&&... args) {
  Write(Level::Error, fmt::format(f, std::forward<Args>(args)...));
}

}  // namespace engine::log
