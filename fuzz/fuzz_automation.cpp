// Fuzzes the automation driver's command lines: every line gets exactly one answer, and
// every answer is one line of valid JSON, whatever the line held.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/automation_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::log::SetSink([](engine::log::Level, std::string_view) {});  // refusals are expected
    return true;
  }();
  (void)quiet;
  engine::World world;
  world.CreateObject("Canvas/Button");
  engine::AutomationDriver driver(world);
  // Frames are counted, not run: a million-frame tick is a valid command, not a slow input.
  driver.stepFrame = [] {};
  driver.screenPointOf = [](engine::Object&) { return std::optional<engine::Vec2>(engine::Vec2(10, 20)); };
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start <= input.size()) {
    std::size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    const std::string answer = driver.HandleLine(input.substr(start, end - start));
    if (answer.find('\n') != std::string::npos) __builtin_trap();
    if (engine::ParseOutsideJson(answer).is_discarded()) __builtin_trap();
    start = end + 1;
  }
  return 0;
}
