// Fuzzes content files: the input is a template file; loading it builds the object tree or
// reports the problem with its file and JSON path — never a crash, whatever it holds.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/content/content_library.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/testing/temp_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::log::SetSink([](engine::log::Level, std::string_view) {});  // refusals are expected
    return true;
  }();
  (void)quiet;
  static engine::testing::TempDir dir("defuse-fuzz-content");
  {
    std::ofstream out(dir / "t.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::World world;
  engine::ContentLibrary library(world, dir.string());
  if (engine::Object* made = library.LoadTemplate("t")) {
    world.Instantiate(*made);
    world.TickFrames(1);
  }
  return 0;
}
