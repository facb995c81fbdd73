// `defuse-content balance` run as a designer runs it, on the shipped content: every bomb of the
// first levels defused by the card-reading player at the default pace, one row per bomb with
// the figures the report promises, the same rows again on the same seeds; a copy of the
// content with a countdown too short for its bomb is flagged and fails the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apps/defuse-content/tool_run.h"
#include "engine/core/serialize.h"
#include "engine/testing/temp_dir.h"

namespace {

using engine::Json;
using game::testing::RunTool;

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(BalanceTool, PlaysTheFirstLevelsAndReportsEveryBombDefused) {
  engine::testing::TempDir temp{"defuse-balance-test"};
  const std::string json = (temp / "rows.json").string();
  const std::string svg = (temp / "chart.svg").string();
  const std::string csv = (temp / "rows.csv").string();
  const auto run = RunTool("balance --content " DEFUSE_CONTENT_DIR " --from 2 --to 4 --seeds 1 --json " + json +
                           " --svg " + svg + " --csv " + csv);
  ASSERT_EQ(run.status, 0) << "every bomb defused, every flag accepted";
  ASSERT_GE(run.lines.size(), 3U);
  EXPECT_EQ(run.lines.front().rfind("level bomb seed reading", 0), 0U) << run.lines.front();
  EXPECT_NE(run.lines.back().find("0 not defused"), std::string::npos) << run.lines.back();
  EXPECT_NE(run.lines.back().find("(0 not accepted)"), std::string::npos) << run.lines.back();
  const auto flagLines = std::count_if(run.lines.begin(), run.lines.end(),
                                       [](const std::string& l) { return l.rfind("flag level ", 0) == 0; });

  const Json rows = Json::parse(ReadAll(json));
  ASSERT_TRUE(rows.is_array());
  ASSERT_EQ(rows.size() + 2 + static_cast<size_t>(flagLines), run.lines.size())
      << "one table line per row, a header, the flags and a summary";
  std::set<int> levels;
  for (const Json& row : rows) {
    levels.insert(row["level"].get<int>());
    EXPECT_TRUE(row["defused"].get<bool>()) << row.dump();
    EXPECT_FALSE(row.contains("problem")) << row.dump();
    EXPECT_GT(row["readingSeconds"].get<double>(), 0.0) << "the cards are read: " << row.dump();
    EXPECT_GT(row["solveSeconds"].get<double>(), 0.0) << "a human takes time: " << row.dump();
    EXPECT_FALSE(row["kinds"].empty()) << row.dump();
    EXPECT_EQ(row["mistakes"], 0) << "no mistakes without --mistakes";
    ASSERT_TRUE(row["countdownSeconds"].is_number()) << "levels 2 to 4 have countdowns: " << row.dump();
    EXPECT_DOUBLE_EQ(row["slackSeconds"].get<double>(),
                     row["countdownSeconds"].get<double>() - row["solveSeconds"].get<double>());
  }
  EXPECT_EQ(levels, (std::set<int>{2, 3, 4}));
  EXPECT_GT(rows.back()["coins"].get<double>(), 0.0) << "the level's last bomb carries what it paid";

  const std::string chart = ReadAll(svg);
  EXPECT_EQ(chart.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0U);
  EXPECT_EQ(chart.find("<script"), std::string::npos) << "self-contained";
  EXPECT_NE(chart.find("level 4 solve"), std::string::npos);
  EXPECT_NE(chart.find("setting bigcity"), std::string::npos) << "levels 3 and 4 are in the big city";
  EXPECT_EQ(chart.find("href"), std::string::npos) << "nothing fetched from outside";

  // The CSV: a header and one line per JSON row, the same level, bomb and flags.
  std::istringstream csvLines(ReadAll(csv));
  std::vector<std::string> lines;
  for (std::string line; std::getline(csvLines, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), rows.size() + 1);
  EXPECT_EQ(lines.front().rfind("level,bomb,seed,", 0), 0U) << lines.front();
  EXPECT_NE(lines.front().find(",flags"), std::string::npos) << lines.front();
  for (size_t i = 0; i < rows.size(); ++i) {
    std::string flags;
    for (const Json& f : rows[i]["flags"]) flags += (flags.empty() ? "" : ";") + f.get<std::string>();
    const std::string start = std::to_string(rows[i]["level"].get<int>()) + "," + std::to_string(rows[i]["bomb"].get<int>()) + ",1,";
    EXPECT_EQ(lines[i + 1].rfind(start, 0), 0U) << lines[i + 1];
    EXPECT_TRUE(lines[i + 1].ends_with("," + flags)) << lines[i + 1];
  }

  // The same seeds play the same game: the rows come out byte for byte the same.
  const std::string again = (temp / "again.json").string();
  const std::string againCsv = (temp / "again.csv").string();
  ASSERT_EQ(RunTool("balance --content " DEFUSE_CONTENT_DIR " --from 2 --to 4 --seeds 1 --json " + again + " --csv " +
                    againCsv)
                .status,
            0);
  EXPECT_EQ(ReadAll(json), ReadAll(again));
  EXPECT_EQ(ReadAll(csv), ReadAll(againCsv));
}

// Level 4's first bomb (bomb 6 of the game) given one second: the player cannot work it in
// time, the level is flagged and the run fails.
TEST(BalanceTool, FlagsALevelWhoseCountdownIsShorterThanItsModulesTake) {
  engine::testing::TempDir temp{"defuse-balance-unfair"};
  const std::filesystem::path content = temp / "content";
  std::filesystem::copy(DEFUSE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  const std::filesystem::path timers = content / "config" / "levels_timers_config.json";
  std::string text = ReadAll(timers);
  const std::string fair = "{\"sublevel_number\": 6, \"timer\": 50}";
  const size_t at = text.find(fair);
  ASSERT_NE(at, std::string::npos) << "the shipped countdown of bomb 6";
  text.replace(at, fair.size(), "{\"sublevel_number\": 6, \"timer\": 1}");
  std::ofstream(timers, std::ios::binary) << text;

  const std::string csv = (temp / "rows.csv").string();
  const auto run = RunTool("balance --content " + content.string() + " --from 4 --to 4 --seeds 1 --csv " + csv);
  EXPECT_NE(run.status, 0);
  EXPECT_TRUE(std::any_of(run.lines.begin(), run.lines.end(), [](const std::string& l) {
    return l.rfind("flag level 4 negative-slack", 0) == 0;
  })) << "the flag is printed";
  const std::string rows = ReadAll(csv);
  EXPECT_NE(rows.find("\n4,1,1,"), std::string::npos) << rows;
  EXPECT_NE(rows.find("negative-slack"), std::string::npos) << rows;
}

// The allow list is read strictly: a flag kind it does not know, or a level out of range,
// refuses the run with the file named.
TEST(BalanceTool, RefusesAnAllowListItCannotTrust) {
  for (const std::string entry : {R"({"level": 4, "flag": "too-easy", "reason": "r"})",
                                  R"({"level": 0, "flag": "solve-jump", "reason": "r"})",
                                  R"({"level": 4, "flag": "solve-jump", "reason": ""})"}) {
    engine::testing::TempDir temp{"defuse-balance-allow"};
    const std::filesystem::path content = temp / "content";
    std::filesystem::copy(DEFUSE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    std::ofstream(content / "config" / "balance_allow.json", std::ios::binary)
        << R"({"$asset": "BalanceAllow", "accepted": [)" << entry << "]}";
    EXPECT_EQ(RunTool("balance --content " + content.string() + " --from 4 --to 4").status, 2) << entry;
  }
}

TEST(BalanceTool, RefusesARangeThatRunsBackwards) {
  EXPECT_EQ(RunTool("balance --content " DEFUSE_CONTENT_DIR " --from 5 --to 3").status, 2);
}

}  // namespace
