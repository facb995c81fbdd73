// defuse-content: tools over the authored content. `validate` loads every content file and
// runs the game's own content checks, printing one "file: JSON path: message" line per
// problem; the exit status is 1 when there is any problem, 0 otherwise.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "apps/defuse-content/content_validator.h"
#include "apps/defuse-content/parking_generate.h"
#include "engine/core/log.h"
#include "engine/runtime/content_location.h"

int main(int argc, char** argv) {
  CLI::App cli{"defuse-content: checks of the game's content files"};
  cli.require_subcommand(1);

  std::string contentDir;
  bool verbose = false;
  CLI::App* validate = cli.add_subcommand("validate", "Load every content file and report each problem found");
  validate->add_option("--content", contentDir,
                       "Content directory (default: the installed content, else the source tree's)");
  validate->add_flag("--verbose", verbose, "Also show the engine's log while the content loads");
  game::ParkingGenerateRequest parking;
  CLI::App* generate =
      cli.add_subcommand("parking-generate", "Draw a parking board that can be cleared and lay it into a bomb file");
  generate->add_option("--bomb", parking.bombFile, "Bomb file")->required();
  generate->add_option("--module", parking.module, "Name of the parking module in it")->required();
  generate->add_option("--difficulty", parking.difficulty, "easy (6 x 6), medium (7 x 7) or hard (8 x 8)")
      ->check(CLI::IsMember({"easy", "medium", "hard"}))
      ->capture_default_str();
  generate->add_option("--seed", parking.seed, "Seed of the draw")
      ->check(CLI::Range(uint64_t{1}, uint64_t{1} << 62))
      ->capture_default_str();
  CLI11_PARSE(cli, argc, argv);

  if (generate->parsed()) {
    const std::string failure = game::GenerateParkingBoard(parking);
    if (!failure.empty()) {
      std::cerr << failure << '\n';
      return 1;
    }
    std::cout << "laid a " << parking.difficulty << " board into " << parking.module << " of "
              << parking.bombFile.string() << '\n';
    return 0;
  }

  if (!verbose) {
    // The content library logs every error it records; the problems are printed below in
    // one list, so the log would only repeat them. No message is above Error, so a
    // minimum one step past it keeps the log quiet.
    engine::log::SetMinimumLevel(static_cast<engine::log::Level>(static_cast<int>(engine::log::Level::Error) + 1));
  }

  // Like the game, the tool finds the content relative to itself when none is given.
  const engine::ContentLocation::Result found = engine::ContentLocation::Find(
      contentDir, {DEFUSE_INSTALLED_CONTENT, DEFUSE_BUILD_CONTENT}, engine::ContentLocation::ExecutableDirectory());
  if (!found) {
    std::cerr << engine::ContentLocation::Describe(found) << '\n';
    return 1;
  }
  contentDir = found.directory;

  game::ContentValidator validator(contentDir);
  const auto problems = validator.Run();
  for (const auto& problem : problems) std::cout << problem.ToString() << '\n';
  if (!problems.empty()) {
    std::cout << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " in " << contentDir << '\n';
    return 1;
  }
  std::cout << validator.SummaryLine() << '\n';
  return 0;
}
