/*
 * Passes each message to an optional sink and then, if its level is high enough, to a spdlog
 * logger that writes to stderr and possibly a file. One shared State holds the sink, the logger
 * and the minimum level. Opening or closing a file swaps in a whole new logger around the same
 * console sink.
 */
#include "engine/core/log.h"

#include "engine/core/log_file.h"

#include <spdlog/sinks/rotating_file_sink.h>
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
  spdlog::sink_ptr console;
  State() {
    // This call registers the name with spdlog, which throws on a second registration; the later
    // loggers are constructed directly and so can reuse the name.
    logger = spdlog::stderr_color_mt("defuse");
    console = logger->sinks().front();
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    // The logger lets everything through, as Write does the filtering by `minimum`.
    logger->set_level(spdlog::level::trace);
    // An unrecognised value leaves the default of Info.
    if (const char* env = std::getenv("DEFUSE_LOG")) {
      const std::string v = env;
      if (v == "debug") minimum = Level::Debug;
      if (v == "warning") minimum = Level::Warning;
      if (v == "error") minimum = Level::Error;
    }
  }
};

// The state is built on the first call, so logging also works during static initialisation.
State& GetState() {
  static State state;
  return state;
}
}  // namespace

void Write(Level level, std::string_view message) {
  State& s = GetState();
  std::function<void(Level, std::string_view)> sink;
  std::shared_ptr<spdlog::logger> logger;
  {
    // Both are copied under the lock and called outside it, so a sink may itself call SetSink
    // without deadlocking.
    std::lock_guard lock(s.mutex);
    sink = s.sink;
    logger = s.logger;
  }
  if (sink) sink(level, message);
  // The sink has had the message by now: the minimum level filters only the logger.
  if (level < s.minimum) return;
  switch (level) {
    case Level::Debug:
      logger->debug("{}", message);
      break;
    case Level::Info:
      logger->info("{}", message);
      break;
    case Level::Warning:
      logger->warn("{}", message);
      break;
    case Level::Error:
      logger->error("{}", message);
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

std::string OpenFile(const std::string& path) {
  State& s = GetState();
  spdlog::sink_ptr file;
  try {
    file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, kMaxFileBytes, 1, /*rotate_on_open=*/true);
  } catch (const spdlog::spdlog_ex& e) {
    // The current logger stays in place when the file can't be opened.
    return e.what();
  }
  // A new logger over both sinks replaces the old one whole: a message being written on
  // another thread finishes on the logger it took.
  auto logger = std::make_shared<spdlog::logger>("defuse", spdlog::sinks_init_list{s.console, file});
  logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
  logger->set_level(spdlog::level::trace);
  // Flushes after every message, so that the last lines before a crash reach the file.
  logger->flush_on(spdlog::level::trace);
  std::lock_guard lock(s.mutex);
  s.logger = std::move(logger);
  return {};
}

// The file sink goes away with the old logger, once no writer on another thread still holds that
// logger.
void CloseFile() {
  State& s = GetState();
  auto logger = std::make_shared<spdlog::logger>("defuse", s.console);
  logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
  logger->set_level(spdlog::level::trace);
  std::lock_guard lock(s.mutex);
  s.logger = std::move(logger);
}

}  // namespace engine::log
