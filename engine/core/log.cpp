#include "engine/core/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <mutex>

namespace engine::log {

namespace {
struct State {
  std::mutex mutex;
  std::function<void(Level, std::string_view)> sink;
  Level minimum = Level::Info;
  std::shared_ptr<spdlog::logger> logger;
  State() {
    logger = spdlog::stderr_color_mt("defuse");
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    logger->set_level(spdlog::level::trace);
    if (const char* env = std::getenv("DEFUSE_LOG")) {
      const std::string v = env;
      if (v == "debug") minimum = Level::Debug;
      if (v == "warning") minimum = Level::Warning;
      if (v == "error") minimum = Level::Error;
    }
  }
};

State& GetState() {
  static State state;
  return state;
}
}  // namespace

void Write(Level level, std::string_view message) {
  State& s = GetState();
  std::function<void(Level, std::string_view)> sink;
  {
    std::lock_guard lock(s.mutex);
    sink = s.sink;
  }
  if (sink) sink(level, message);
  if (level < s.minimum) return;
  switch (level) {
    case Level::Debug:
      s.logger->debug("{}", message);
      break;
    case Level::Info:
      s.logger->info("{}", message);
      break;
    case Level::Warning:
      s.logger->warn("{}", message);
      break;
    case Level::Error:
      s.logger->error("{}", message);
      break;
  }
}

void SetSink(std::function<void(Level, std::string_view)> sink) {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  s.sink = std::move(sink);
}

void SetMinimumLevel(Level level) {
  GetState().minimum = level;
}

}  // namespace engine::log
