// defuse-content: tools over the authored content. `validate` loads every content file and
// runs the game's own content checks, printing one "file: JSON path: message" line per
// problem; the exit status is 1 when there is any problem, 0 otherwise. `balance` plays levels
// headless at a human's pace and reports what each bomb cost (docs/balance.md).
#include <CLI/CLI.hpp>

#include <algorithm>

#include <fstream>
#include <map>
#include <iostream>
#include <string>

#include "apps/defuse-content/balance_flags.h"
#include "apps/defuse-content/balance_play.h"
#include "apps/defuse-content/balance_report.h"
#include "apps/defuse-content/content_validator.h"
#include "apps/defuse-content/parking_generate.h"
#include "engine/content/content_library.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/content_location.h"
#include "game/levels/config/level_settings_config.h"

namespace {

/// The highest level number the tool plays or an allow list names.
constexpr int kMaxLevel = 9999;

/// Level -> the name of its visual setting, from the content's level settings config.
std::map<int, std::string> VisualSettings(const std::string& contentDir, int from, int to) {
  engine::World world;
  engine::ContentLibrary library{world, contentDir};
  game::LevelSettingsConfig config;
  std::map<int, std::string> out;
  if (!library.LoadAsset("config/level_settings_config", config)) return out;
  for (int level = from; level <= to; ++level) {
    out[level] = game::LevelSettingsConfig::NameOf(config.GetSettingType(level - 1));
  }
  return out;
}

}  // namespace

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
  int balanceFrom = 1;
  int balanceTo = 40;
  int balanceSeeds = 1;
  std::string balanceJson;
  std::string balanceSvg;
  std::string balanceCsv;
  game::balance::PaceConstants pace;
  CLI::App* balance = cli.add_subcommand("balance", "Play levels headless at a human's pace and report what each bomb costs");
  balance->add_option("--content", contentDir, "Content directory (default: as for validate)");
  balance->add_option("--from", balanceFrom, "First level played (1-based)")->check(CLI::Range(1, kMaxLevel))->capture_default_str();
  balance->add_option("--to", balanceTo, "Last level played")->check(CLI::Range(1, kMaxLevel))->capture_default_str();
  balance->add_option("--seeds", balanceSeeds, "Seeds each level is played on (1, 2, ...)")
      ->check(CLI::Range(1, 100))
      ->capture_default_str();
  balance->add_option("--mistakes", pace.mistakeRate, "Chance per card of a tap on a module no card lists")
      ->check(CLI::Range(0.0, 1.0))
      ->capture_default_str();
  balance->add_option("--json", balanceJson, "Also write the rows to this JSON file");
  balance->add_option("--csv", balanceCsv, "Also write the rows to this CSV file");
  balance->add_option("--svg", balanceSvg, "Also draw solve time against countdown per level into this SVG file");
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

  if (balance->parsed()) {
    if (balanceTo < balanceFrom) {
      std::cerr << "--to " << balanceTo << " is before --from " << balanceFrom << '\n';
      return 2;
    }
    std::string allowProblem;
    const auto allow = game::balance::ReadAllowList(contentDir, kMaxLevel, allowProblem);
    if (!allow) {
      std::cerr << allowProblem << '\n';
      return 2;
    }
    std::vector<game::balance::BombFigures> rows;
    const int plays = (balanceTo - balanceFrom + 1) * balanceSeeds;
    int played = 0;
    for (int level = balanceFrom; level <= balanceTo; ++level) {
      for (int seed = 1; seed <= balanceSeeds; ++seed) {
        constexpr int kBar = 30;
        const int filled = played * kBar / plays;
        std::cerr << "\r[" << std::string(filled, '#') << std::string(kBar - filled, '.') << "] level " << level
                  << " of " << balanceTo << ", seed " << seed << "   " << std::flush;
        auto bombs = game::balance::PlayLevelAtPace(contentDir, level, static_cast<uint64_t>(seed), pace);
        rows.insert(rows.end(), bombs.begin(), bombs.end());
        ++played;
      }
    }
    std::cerr << '\n';
    std::vector<game::balance::LevelFlag> flags = game::balance::FindFlags(rows);
    game::balance::ApplyFlags(flags, *allow, rows);
    game::balance::WriteTable(std::cout, rows);
    game::balance::WriteFlags(std::cout, flags);
    auto write = [](const std::string& path, const std::string& text) {
      std::ofstream out(path, std::ios::binary);
      out << text;
      out.close();
      if (!out) std::cerr << "could not write " << path << '\n';
      return static_cast<bool>(out);
    };
    bool written = true;
    if (!balanceJson.empty()) written = write(balanceJson, game::balance::ToJson(rows)) && written;
    if (!balanceCsv.empty()) written = write(balanceCsv, game::balance::ToCsv(rows)) && written;
    if (!balanceSvg.empty()) {
      written = write(balanceSvg, game::balance::ToSvg(rows, VisualSettings(contentDir, balanceFrom, balanceTo))) &&
                written;
    }
    const auto failed = std::count_if(rows.begin(), rows.end(), [](const auto& r) { return !r.defused; });
    const auto shortOnTime = std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.HasCountdown() && r.Slack() < 0.0; });
    const auto open = std::count_if(flags.begin(), flags.end(), [](const auto& f) { return !f.Accepted(); });
    std::cout << rows.size() << " bombs played, " << failed << " not defused, " << shortOnTime
              << " with less countdown than the solve took, " << flags.size() << " flags (" << open
              << " not accepted)\n";
    // 0: all defused, nothing flagged that is not accepted; 1: a bomb not defused or a file
    // not written; 3: a flag not accepted (and otherwise fine); 2: refused arguments.
    if (failed != 0 || !written) return 1;
    return open == 0 ? 0 : 3;
  }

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
