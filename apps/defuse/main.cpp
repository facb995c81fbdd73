// The defuse game executable: a window, or headless with --headless; --automation reads
// JSON-line commands on stdin (docs/automation.md).
#include <CLI/CLI.hpp>

#include <cstdint>

#include "engine/core/log.h"
#include "engine/di/container.h"
#include "engine/runtime/application.h"
#include "game/root/game_app.h"
#include "game/workshop/wall_clock.h"
#include "game/workshop/workshop_data.h"

// Turns the command line into ApplicationOptions and runs the engine's Application with them. The
// options have to be complete before the application is constructed, and the start handler has to
// be registered before Init, so the steps keep this order. The game itself is installed from that
// handler, not here. The exit code is the parser's when parsing stops the program, 1 when Init
// fails, and otherwise what Run returns.
int main(int argc, char** argv) {
  engine::ApplicationOptions options;
  CLI::App cli{"defuse: a bomb-defusal game"};
  cli.add_flag("--headless", options.headless, "Run without a window or GL (same game logic)");
  cli.add_flag("--automation", options.automation, "Read JSON-line commands on stdin, answer on stdout");
  cli.add_option("--data", options.dataDirectory, "Directory of the stored preferences (default: the platform's)");
  cli.add_option("--content", options.contentDirectory,
                 "Content directory (default: the installed content, else the source tree's)");
  auto* seed = cli.add_option("--seed", options.seed, "Seed of the game's random generator");
  cli.add_option("--fps", options.fps, "Frames per second of the real-time loop")
      ->capture_default_str()
      ->check(CLI::Range(1, 1000));
  cli.add_option("--width", options.width, "Window width")->capture_default_str()->check(CLI::Range(64, 8192));
  cli.add_option("--height", options.height, "Window height")->capture_default_str()->check(CLI::Range(64, 8192));
  auto* renderScale =
      cli.add_option("--render-scale", options.renderScale,
                     "Fraction of the window the 3D pass is drawn at (default: chosen from the frame times)")
          ->capture_default_str()
          ->check(CLI::Range(0.25F, 1.0F));
  cli.add_option("--scene", options.scene, "Scene to start in (default: the game's loading scene)");
  cli.add_option("--frames", options.maxFrames, "Quit after this many frames");
  cli.add_flag("--hidden", options.hiddenWindow, "Keep the window hidden (tests, benchmarks)");
  cli.add_flag("--report-first-frame", options.reportFirstFrame, "Print the time to the first presented frame");
  int64_t clockTicks = 0;
  auto* clock = cli.add_option("--clock", clockTicks,
                               "Start the workshop's wall clock here: UTC ticks of 100 ns since 0001-01-01 "
                               "(it moves on with the frames)")
                    ->check(CLI::Range(int64_t{0}, game::WorkshopData::kMaxTicks));
  // Returns from main here on a bad argument or a request for help, so no application is created
  // in those cases.
  CLI11_PARSE(cli, argc, argv);
  // The count tells a value that was passed from one left at its default, even when the two are
  // equal.
  options.seedGiven = seed->count() > 0;
  options.renderScaleGiven = renderScale->count() > 0;
  options.contentSearch = {DEFUSE_INSTALLED_CONTENT, DEFUSE_BUILD_CONTENT};
  options.fontSearch = {DEFUSE_INSTALLED_FONTS};

  if (options.scene.empty()) options.scene = game::kLoadingScene;

  engine::Application app(options);
  const bool clockGiven = clock->count() > 0;
  // The clock values are captured by copy. The wall clock is looked up after InstallGame and set
  // only if one is found and --clock was given; --clock 0 counts as given, since the flag is
  // tested and not the value.
  app.onStart.Add([clockGiven, clockTicks](engine::Application& a) {
    game::InstallGame(a);
    if (auto* wall = a.container().TryResolve<game::WallClock>(); wall && clockGiven) wall->Set(clockTicks);
  });
  if (!app.Init()) return 1;
  return app.Run();
}
