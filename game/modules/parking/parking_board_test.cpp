#include "game/modules/parking/parking_board.h"

#include "game/modules/parking/parking_board_generator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using T = ParkingJamItemType;

BoardBlock Car(int id, Align align, std::vector<int> cells, T type = T::Red) {
  return {id, type, align, std::move(cells)};
}
BoardBlock Obstacle(int id, int cell) {
  return {id, T::Block, Align::Vertical, {cell}};
}

// The lane checked is the lane the block would travel, whichever of the four ways it goes:
// a block in it anywhere up to the edge stops the move, a block behind or beside it does not.
struct LaneCase {
  const char* name;
  BoardBlock car;
  bool towardZero;
  int other;  // the cell of an obstacle, or -1 for none
  bool legal;
};

class LaneTest : public ::testing::TestWithParam<LaneCase> {};

TEST_P(LaneTest, OnlyTheLaneTravelledCounts) {
  const LaneCase& c = GetParam();
  std::vector<BoardBlock> blocks{c.car};
  if (c.other >= 0) blocks.push_back(Obstacle(9, c.other));
  EXPECT_EQ(ParkingBoard::CanLeave(blocks, 0, c.towardZero, 8, 8), c.legal);
}

// A vertical car on 203, 303 (H 3, V 2 and 3) and a horizontal one on 402, 403 (V 4, H 2 and 3).
const BoardBlock kVertical = Car(1, Align::Vertical, {203, 303});
const BoardBlock kHorizontal = Car(1, Align::Horizontal, {402, 403});

INSTANTIATE_TEST_SUITE_P(FourWays, LaneTest,
                         ::testing::Values(LaneCase{"up_clear", kVertical, true, -1, true},
                                           LaneCase{"up_blocked_at_the_edge", kVertical, true, 3, false},
                                           LaneCase{"up_blocked_next_to_it", kVertical, true, 103, false},
                                           LaneCase{"up_ignores_what_is_below", kVertical, true, 503, true},
                                           LaneCase{"up_ignores_the_next_column", kVertical, true, 104, true},
                                           LaneCase{"down_clear", kVertical, false, -1, true},
                                           LaneCase{"down_blocked_at_the_edge", kVertical, false, 703, false},
                                           LaneCase{"down_blocked_next_to_it", kVertical, false, 403, false},
                                           LaneCase{"down_ignores_what_is_above", kVertical, false, 103, true},
                                           LaneCase{"left_clear", kHorizontal, true, -1, true},
                                           LaneCase{"left_blocked_at_the_edge", kHorizontal, true, 400, false},
                                           LaneCase{"left_blocked_next_to_it", kHorizontal, true, 401, false},
                                           LaneCase{"left_ignores_what_is_right", kHorizontal, true, 405, true},
                                           LaneCase{"left_ignores_the_next_row", kHorizontal, true, 301, true},
                                           LaneCase{"right_clear", kHorizontal, false, -1, true},
                                           LaneCase{"right_blocked_at_the_edge", kHorizontal, false, 407, false},
                                           LaneCase{"right_blocked_next_to_it", kHorizontal, false, 404, false},
                                           LaneCase{"right_ignores_what_is_left", kHorizontal, false, 400, true}),
                         [](const ::testing::TestParamInfo<LaneCase>& info) { return std::string(info.param.name); });

TEST(ParkingBoardTest, ObstaclesNeverLeave) {
  const std::vector<BoardBlock> blocks{Obstacle(1, 0), Car(2, Align::Vertical, {105, 205})};
  EXPECT_FALSE(ParkingBoard::CanLeave(blocks, 0, true, 8, 8));
  EXPECT_FALSE(ParkingBoard::CanLeave(blocks, 0, false, 8, 8));
}

struct ProblemCase {
  const char* name;
  std::vector<BoardBlock> blocks;
  const char* message;  // part of the one problem reported, or "" for a sound board
};

class ProblemTest : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(ProblemTest, NamesWhatIsWrong) {
  const ProblemCase& c = GetParam();
  const std::vector<std::string> problems = ParkingBoard::Problems(c.blocks, 6, 6);
  if (std::string(c.message).empty()) {
    EXPECT_TRUE(problems.empty()) << problems.front();
    return;
  }
  ASSERT_EQ(problems.size(), 1U) << (problems.empty() ? "" : problems.front());
  EXPECT_NE(problems.front().find(c.message), std::string::npos) << problems.front();
}

INSTANTIATE_TEST_SUITE_P(
    Boards, ProblemTest,
    ::testing::Values(
        ProblemCase{"sound", {Car(1, Align::Vertical, {1, 101}), Obstacle(2, 305)}, ""},
        ProblemCase{"off_the_board_across", {Car(1, Align::Horizontal, {4, 5, 6})}, "off the 6 x 6 board"},
        ProblemCase{"off_the_board_down", {Car(1, Align::Vertical, {500, 600})}, "off the 6 x 6 board"},
        ProblemCase{"negative", {Car(1, Align::Vertical, {-1, 0})}, "off the 6 x 6 board"},
        ProblemCase{
            "shared", {Car(1, Align::Vertical, {1, 101}), Car(2, Align::Horizontal, {100, 101})}, "covered twice"},
        ProblemCase{"bent", {Car(1, Align::Vertical, {1, 102})}, "not one straight run"},
        ProblemCase{"gap", {Car(1, Align::Horizontal, {201, 203})}, "not one straight run"},
        ProblemCase{"across_its_axis", {Car(1, Align::Vertical, {1, 2})}, "not one straight run"},
        ProblemCase{"no_car", {Obstacle(1, 0)}, "no car"}),
    [](const ::testing::TestParamInfo<ProblemCase>& info) { return std::string(info.param.name); });

TEST(ParkingBoardTest, TheSolverFindsAnOrderAndEveryMoveInItIsLegal) {
  // A knot of three: the corner car leaves upwards, which frees the top row's car to the
  // left, which frees the middle car upwards; obstacles close every other way.
  std::vector<BoardBlock> blocks{Car(1, Align::Horizontal, {1, 2}),   Obstacle(2, 3),
                                 Car(3, Align::Vertical, {101, 201}), Obstacle(4, 301),
                                 Car(5, Align::Vertical, {0, 100}),   Obstacle(6, 200)};
  const auto moves = ParkingBoard::Solve(blocks, 6, 6);
  ASSERT_TRUE(moves.has_value());
  ASSERT_EQ(moves->size(), 3U);
  for (const BoardMove& move : *moves) {
    size_t index = 0;
    while (blocks[index].id != move.blockId) ++index;
    ASSERT_TRUE(ParkingBoard::CanLeave(blocks, index, move.towardZero, 6, 6)) << "block " << move.blockId;
    blocks.erase(blocks.begin() + static_cast<long>(index));
  }
}

TEST(ParkingBoardTest, TheSolverGivesUpOnABoardThatCannotBeCleared) {
  // Two horizontal cars in one row, each walled in at its own end, block each other.
  const std::vector<BoardBlock> blocks{Obstacle(1, 0), Car(2, Align::Horizontal, {1, 2}),
                                       Car(3, Align::Horizontal, {3, 4}), Obstacle(4, 5)};
  EXPECT_FALSE(ParkingBoard::Solve(blocks, 6, 6).has_value());
}

// Every difficulty draws a sound board of its size that the solver clears, with as many
// cars boxed in at the start as it asks; the same seed draws the same board.
TEST(ParkingBoardGeneratorTest, DrawsSolvableBoardsOfEachDifficultyAndRepeatsThemBySeed) {
  for (const char* name : {"easy", "medium", "hard"}) {
    const auto difficulty = ParkingBoardGenerator::ParseDifficulty(name);
    ASSERT_TRUE(difficulty.has_value()) << name;
    const BoardRecipe recipe = BoardRecipe::For(*difficulty);
    engine::Random a(42);
    engine::Random b(42);
    const auto board = ParkingBoardGenerator::Generate(recipe, a);
    ASSERT_TRUE(board.has_value()) << name;
    EXPECT_TRUE(ParkingBoard::Problems(*board, recipe.rows, recipe.cells).empty()) << name;
    EXPECT_TRUE(ParkingBoard::Solve(*board, recipe.rows, recipe.cells).has_value()) << name;
    int cars = 0;
    for (const BoardBlock& block : *board) cars += ParkingJamItemTypeExt::CanMove(block.type) ? 1 : 0;
    EXPECT_EQ(cars, recipe.cars) << name;
    const auto again = ParkingBoardGenerator::Generate(recipe, b);
    ASSERT_TRUE(again.has_value());
    ASSERT_EQ(again->size(), board->size());
    for (size_t i = 0; i < board->size(); ++i) EXPECT_EQ((*again)[i].cells, (*board)[i].cells);
  }
  EXPECT_FALSE(ParkingBoardGenerator::ParseDifficulty("insane").has_value());
}

}  // namespace
}  // namespace game
