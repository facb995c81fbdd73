/*
 * Draws random boards until one meets the recipe and can be cleared. Generate places cars, then
 * obstacles, and tests the draw with ParkingBoard's rules, leaving the search by Solve to the end
 * because it costs the most. A draw that fails is dropped whole, while the random stream runs on.
 * Changing the number or order of the random calls therefore changes the board a seed gives.
 */
#include "game/modules/parking/parking_board_generator.h"

#include <set>

namespace game {

BoardRecipe BoardRecipe::For(BoardDifficulty difficulty) {
  switch (difficulty) {
    case BoardDifficulty::Easy:
      // The values are rows, cells, cars, obstacles and blockedAtStart, in the order the struct
      // declares them.
      return {6, 6, 5, 1, 1};
    case BoardDifficulty::Medium:
      return {7, 7, 8, 2, 3};
    case BoardDifficulty::Hard:
      return {8, 8, 11, 3, 5};
  }
  // A value outside the enum gets the struct's defaults, which equal the easy recipe.
  return {};
}

std::optional<BoardDifficulty> ParkingBoardGenerator::ParseDifficulty(std::string_view name) {
  if (name == "easy") return BoardDifficulty::Easy;
  if (name == "medium") return BoardDifficulty::Medium;
  if (name == "hard") return BoardDifficulty::Hard;
  return std::nullopt;
}

std::optional<std::vector<BoardBlock>> ParkingBoardGenerator::Generate(const BoardRecipe& recipe,
                                                                       engine::Random& random, int attempts) {
  if (recipe.rows < 2 || recipe.cells < 2 || recipe.rows > ParkingBoard::kMaxSide ||
      recipe.cells > ParkingBoard::kMaxSide || recipe.cars < 1) {
    return std::nullopt;
  }
  static constexpr ParkingJamItemType kColours[] = {ParkingJamItemType::Red, ParkingJamItemType::Blue,
                                                    ParkingJamItemType::Green, ParkingJamItemType::Yellow};
  for (int attempt = 0; attempt < attempts; ++attempt) {
    std::vector<BoardBlock> blocks;
    std::set<int> used;
    int id = 1;
    // Cars first, each where it fits; a board short of cars is drawn again.
    for (int tries = 0; tries < 200 && static_cast<int>(blocks.size()) < recipe.cars; ++tries) {
      const Align align = random.Range(0, 2) == 0 ? Align::Horizontal : Align::Vertical;
      const int length = random.Range(0, 3) == 0 ? 3 : 2;
      // Counts the starting positions that keep the car on the board: 6 rows and length 3 leave 4,
      // so h runs from 0 to 3 and the car ends at 5 at most.
      const int spanH = align == Align::Horizontal ? recipe.rows - length + 1 : recipe.rows;
      const int spanV = align == Align::Vertical ? recipe.cells - length + 1 : recipe.cells;
      // A side of 2 has no room for a car of 3 along it; that try is used up.
      if (spanH < 1 || spanV < 1) continue;
      const int h = random.Range(0, spanH);
      const int v = random.Range(0, spanV);
      std::vector<int> cells;
      for (int k = 0; k < length; ++k) {
        cells.push_back(align == Align::Horizontal ? ParkingBoard::Cell(h + k, v) : ParkingBoard::Cell(h, v + k));
      }
      bool free = true;
      for (const int c : cells) free = free && used.count(c) == 0;
      if (!free) continue;
      used.insert(cells.begin(), cells.end());
      // Ids start at 1 and grow only when a block is placed, so the fifth car is red again.
      blocks.push_back({id, kColours[(id - 1) % 4], align, cells});
      ++id;
    }
    if (static_cast<int>(blocks.size()) < recipe.cars) continue;
    // After 100 tries the board goes on with the obstacles it has, which may be fewer than the
    // recipe names.
    for (int tries = 0, placed = 0; tries < 100 && placed < recipe.obstacles; ++tries) {
      const int c = ParkingBoard::Cell(random.Range(0, recipe.rows), random.Range(0, recipe.cells));
      if (!used.insert(c).second) continue;
      blocks.push_back({id++, ParkingJamItemType::Block, Align::Vertical, {c}});
      ++placed;
    }
    int blocked = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
      if (!ParkingJamItemTypeExt::CanMove(blocks[i].type)) continue;
      const bool out = ParkingBoard::CanLeave(blocks, i, true, recipe.rows, recipe.cells) ||
                       ParkingBoard::CanLeave(blocks, i, false, recipe.rows, recipe.cells);
      if (!out) ++blocked;
    }
    // blockedAtStart is a minimum, counted with the obstacles in place; more cars may be boxed in.
    if (blocked < recipe.blockedAtStart) continue;
    if (!ParkingBoard::Problems(blocks, recipe.rows, recipe.cells).empty()) continue;
    // Also drops boards on which Solve gives up, such as those with over 63 blocks.
    if (!ParkingBoard::Solve(blocks, recipe.rows, recipe.cells)) continue;
    return blocks;
  }
  return std::nullopt;
}

}  // namespace game
