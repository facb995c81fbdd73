// `defuse-content balance` run as a designer runs it, on the shipped content: every bomb of the
// first levels defused by the card-reading player at the default pace, one row per bomb with
// the figures the report promises, the same rows again on the same seeds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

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
  const auto run = RunTool("balance --content " DEFUSE_CONTENT_DIR " --from 2 --to 4 --seeds 1 --json " + json +
                           " --svg " + svg);
  ASSERT_EQ(run.status, 0) << "every bomb defused";
  ASSERT_GE(run.lines.size(), 3U);
  EXPECT_EQ(run.lines.front().rfind("level bomb seed reading", 0), 0U) << run.lines.front();
  EXPECT_NE(run.lines.back().find("0 not defused"), std::string::npos) << run.lines.back();

  const Json rows = Json::parse(ReadAll(json));
  ASSERT_TRUE(rows.is_array());
  ASSERT_EQ(rows.size() + 2, run.lines.size()) << "one table line per row, a header and a summary";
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

  // The same seeds play the same game: the rows come out byte for byte the same.
  const std::string again = (temp / "again.json").string();
  ASSERT_EQ(RunTool("balance --content " DEFUSE_CONTENT_DIR " --from 2 --to 4 --seeds 1 --json " + again).status, 0);
  EXPECT_EQ(ReadAll(json), ReadAll(again));
}

TEST(BalanceTool, RefusesARangeThatRunsBackwards) {
  EXPECT_EQ(RunTool("balance --content " DEFUSE_CONTENT_DIR " --from 5 --to 3").status, 2);
}

}  // namespace
