// The shipped content through the tool, with every game library linked: it passes every
// check, the tool finds what an edit breaks, and the documents tell its values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "apps/defuse-content/tool_run.h"
#include "engine/core/serialize.h"
#include "engine/testing/temp_dir.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::HasSubstr;
using testing::RunTool;
using testing::ToolRun;

// The shipped content, through the tool with every game library linked. Content that is
// still being written may leave problems; what must hold is that the run completes and
// speaks the documented format.
TEST(RealContent, ValidatesInTheDocumentedFormat) {
  const ToolRun run = RunTool("validate --content " DEFUSE_CONTENT_DIR);
  ASSERT_TRUE(run.status == 0 || run.status == 1) << "status " << run.status;
  ASSERT_FALSE(run.lines.empty());
  if (run.status == 0) {
    ASSERT_EQ(run.lines.size(), 1U);
    EXPECT_THAT(run.lines[0], ::testing::StartsWith("content OK: "));
    return;
  }
  const std::regex problem(R"(^[^ :][^:]*\.json: /[^:]*: .+$)");
  for (size_t i = 0; i + 1 < run.lines.size(); ++i) {
    EXPECT_TRUE(std::regex_match(run.lines[i], problem)) << run.lines[i];
  }
  EXPECT_EQ(run.lines.back(), std::to_string(run.lines.size() - 1) +
                                  (run.lines.size() == 2 ? " problem" : " problems") + " in " DEFUSE_CONTENT_DIR);
}

// The shipped content passes every check, and the summary counts what its bombs use.
TEST(RealContent, PassesEveryCheckAndCountsTheKindsItsBombsUse) {
  const ToolRun run = RunTool("validate --content " DEFUSE_CONTENT_DIR);
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.lines,
              ::testing::ElementsAre(::testing::MatchesRegex(
                  "content OK: [0-9]+ files, 33 bombs, 13 module kinds with [0-9]+ card variants, 20 levels")));
}

// A card variant moved to another kind leaves the shipped wires without a card.
TEST(RealContent, AWireCardGivenAnotherKindIsReported) {
  engine::testing::TempDir temp{"defuse_validate_real"};
  fs::copy(DEFUSE_CONTENT_DIR, temp.path(), fs::copy_options::recursive);
  const fs::path card = temp.path() / "modules/wires/wire_card.json";
  std::stringstream text;
  text << std::ifstream(card).rdbuf();
  const std::string original = text.str();
  const std::string moved =
      std::regex_replace(original, std::regex(R"("moduleType": "Wire")"), R"("moduleType": "Batteries")");
  ASSERT_NE(moved, original);
  std::ofstream(card) << moved;
  const ToolRun run = RunTool("validate --content " + temp.path().string());
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.lines, Contains(HasSubstr("module kind \"Wire\" has no instruction card variant")));
}

/// A content file of the shipped content, comments allowed.
engine::Json ShippedJson(const std::string& relative) {
  std::stringstream text;
  text << std::ifstream(fs::path(DEFUSE_CONTENT_DIR) / relative).rdbuf();
  return engine::Json::parse(text.str(), nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
}

// docs/levels.md describes the shipped level list, catalogue and coins, not an older one.
TEST(RealContent, TheLevelsDocumentTellsTheShippedValues) {
  std::stringstream text;
  text << std::ifstream(DEFUSE_LEVELS_DOC).rdbuf();
  const std::string doc = text.str();
  const auto builtIn = doc.find("### Built-in values");
  ASSERT_NE(builtIn, std::string::npos);
  const std::string section = doc.substr(builtIn, doc.find("\n## ", builtIn) - builtIn);

  const engine::Json catalogue = ShippedJson("config/levels.json");
  const engine::Json levels = ShippedJson("config/levels_config.json");
  const engine::Json coins = ShippedJson("config/level_soft_money_profit.json")["softMoney"];
  const size_t general = catalogue["GeneralLevels"].size();
  const size_t gifts = catalogue["GiftLevels"].size();
  ASSERT_GE(coins.size(), 16U);
  // The ordinary bombs as runs of numbers ("1-20, 210-219").
  std::string runs;
  const engine::Json& ordinary = catalogue["GeneralLevels"];
  for (size_t i = 0; i < ordinary.size(); ++i) {
    const int first = ordinary[i]["m_id"].get<int>();
    while (i + 1 < ordinary.size() && ordinary[i + 1]["m_id"].get<int>() == ordinary[i]["m_id"].get<int>() + 1) ++i;
    runs += fmt::format("{}{}-{}", runs.empty() ? "" : ", ", first, ordinary[i]["m_id"].get<int>());
  }
  EXPECT_THAT(section, HasSubstr(fmt::format("bombs {} and gift bombs 1001-{}", runs, 1000 + gifts)));
  EXPECT_THAT(section, HasSubstr(fmt::format("{} bomb templates in all", general + gifts)));
  EXPECT_THAT(section, HasSubstr(fmt::format("{} levels:", levels["levels"].size())));
  EXPECT_THAT(section, HasSubstr(fmt::format("Level 16 pays {}, less than level 15's {}", coins[15].get<int>(),
                                             coins[14].get<int>())));
}

}  // namespace
}  // namespace game
