// The shipped content through the tool, with every game library linked: it passes every
// check, the tool finds what an edit breaks, and the documents tell its values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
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
                  "content OK: [0-9]+ files, 73 bombs, 20 module kinds with [0-9]+ card variants, 40 levels")));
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

// A parking board broken in one way is reported with its bomb file, its module's path and
// what is wrong: cells off the grid or shared, a bent block, no car, a type without a look,
// a board the solver cannot clear.
struct BrokenBoard {
  const char* name;
  const char* from;  // a pattern of bomb 310's text, every match replaced ...
  const char* to;    // ... by this
  const char* message;
};

class RealContentParking : public ::testing::TestWithParam<BrokenBoard> {};

TEST_P(RealContentParking, ABrokenBoardIsReportedWithItsBombAndModule) {
  const BrokenBoard& c = GetParam();
  engine::testing::TempDir temp{"defuse_validate_parking"};
  fs::copy(DEFUSE_CONTENT_DIR, temp.path(), fs::copy_options::recursive);
  const fs::path bomb = temp.path() / "bombs/general/bomb_310.json";
  std::stringstream text;
  text << std::ifstream(bomb).rdbuf();
  const std::string original = text.str();
  const std::string edited = std::regex_replace(original, std::regex(c.from), c.to);
  ASSERT_NE(edited, original) << c.from;
  std::ofstream(bomb, std::ios::trunc) << edited;
  const ToolRun run = RunTool("validate --content " + temp.path().string());
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.lines, Contains(::testing::AllOf(HasSubstr("bombs/general/bomb_310.json: /children/0/children/0"),
                                                   HasSubstr("parking board board: "), HasSubstr(c.message))));
}

const BrokenBoard kBrokenBoards[] = {
    BrokenBoard{"cell_off_the_grid", R"("m_items":\[104,204,304\])", R"("m_items":[104,204,604])",
                "off the 6 x 6 board"},
    BrokenBoard{"cell_shared", R"("m_items":\[104,204,304\])", R"("m_items":[4,104,204])", "is covered twice"},
    BrokenBoard{"bent", R"("m_items":\[104,204,304\])", R"("m_items":[104,204,305])", "not one straight run"},
    BrokenBoard{"no_car", R"x("m_type":"(Red|Blue|Green|Yellow)")x", R"("m_type":"Block")", "the board has no car"},
    BrokenBoard{"type_without_a_look", R"("m_rows": 6, )", R"("m_rows": 6, "m_itemConfigs": [], )",
                "has no entry in m_itemConfigs"},
    BrokenBoard{"cannot_be_cleared", "\"m_items\": \\[\\{\"m_align\"[^\\n]*?\\}\\](?=\\}\\}\\}\\}\\})",
                R"("m_items": [{"m_id": 1, "m_type": "Block", "m_items": [0]}, )"
                R"({"m_id": 2, "m_type": "Red", "m_align": "Horizontal", "m_items": [1, 2]}, )"
                R"({"m_id": 3, "m_type": "Blue", "m_align": "Horizontal", "m_items": [3, 4]}, )"
                R"({"m_id": 4, "m_type": "Block", "m_items": [5]}])",
                "cannot be cleared"}};

INSTANTIATE_TEST_SUITE_P(Boards, RealContentParking, ::testing::ValuesIn(kBrokenBoards),
                         [](const ::testing::TestParamInfo<BrokenBoard>& info) {
                           return std::string(info.param.name);
                         });

// parking-generate draws a new board into a copy of a shipped bomb: the module's line gets
// the board of the difficulty's size, the rest of the file (its comments too) stays, the
// validator passes it, and the same seed draws the same board again. A module that is not
// in the file is refused and the file left as it was.
TEST(RealContent, ParkingGenerateLaysABoardIntoItsBombFile) {
  engine::testing::TempDir temp{"defuse_parking_generate"};
  fs::copy(DEFUSE_CONTENT_DIR, temp.path(), fs::copy_options::recursive);
  const fs::path bomb = temp.path() / "bombs/general/bomb_310.json";
  auto read = [&] {
    std::stringstream text;
    text << std::ifstream(bomb).rdbuf();
    return text.str();
  };
  const std::string before = read();
  const std::string command = "parking-generate --bomb " + bomb.string() + " --module board --difficulty hard --seed ";
  ToolRun run = RunTool(command + "21");
  ASSERT_EQ(run.status, 0) << (run.lines.empty() ? "" : run.lines.front());
  const std::string after = read();
  EXPECT_NE(after, before);
  EXPECT_THAT(after, HasSubstr(R"("m_rows": 8, "m_cells": 8)"));
  EXPECT_EQ(after.substr(0, after.find('{')), before.substr(0, before.find('{'))) << "the comments stay";
  EXPECT_EQ(RunTool("validate --content " + temp.path().string()).status, 0);
  ASSERT_EQ(RunTool(command + "21").status, 0);
  EXPECT_EQ(read(), after) << "the same seed, the same board";

  run = RunTool("parking-generate --bomb " + bomb.string() + " --module nowhere --seed 3");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(read(), after);
  EXPECT_NE(RunTool("parking-generate --bomb " + bomb.string() + " --module board --difficulty insane").status, 0)
      << "only easy, medium and hard";
  EXPECT_EQ(read(), after);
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
  // The general bombs as runs of numbers ("1-20, 310-319").
  std::string runs;
  const engine::Json& ids = catalogue["GeneralLevels"];
  for (size_t i = 0; i < ids.size();) {
    size_t j = i;
    while (j + 1 < ids.size() && ids[j + 1]["m_id"].get<int>() == ids[j]["m_id"].get<int>() + 1) ++j;
    runs += (runs.empty() ? "" : ", ") + fmt::format("{}-{}", ids[i]["m_id"].get<int>(), ids[j]["m_id"].get<int>());
    i = j + 1;
  }
  const size_t gifts = catalogue["GiftLevels"].size();
  ASSERT_GE(coins.size(), 16U);
  EXPECT_THAT(section, HasSubstr(fmt::format("bombs {} and gift bombs 1001-{}", runs, 1000 + gifts)));
  EXPECT_THAT(section, HasSubstr(fmt::format("{} bomb templates in all", general + gifts)));
  EXPECT_THAT(section, HasSubstr(fmt::format("{} levels:", levels["levels"].size())));
  EXPECT_THAT(section, HasSubstr(fmt::format("Level 16 pays {}, less than level 15's {}", coins[15].get<int>(),
                                             coins[14].get<int>())));
}

}  // namespace
}  // namespace game
