#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/random.h"
#include "game/modules/parking/parking_board.h"

namespace game {

/// How knotted a generated board is.
enum class BoardDifficulty { Easy, Medium, Hard };

/// The shape of a board to draw: its size, how many cars and obstacles it holds, and how
/// many cars must start with both ways out taken.
struct BoardRecipe {
  int rows = 6;
  int cells = 6;
  int cars = 5;
  int obstacles = 1;
  int blockedAtStart = 1;

  /// The recipe of a difficulty: easy 6 × 6 with 5 cars, medium 7 × 7 with 8, hard
  /// 8 × 8 with 11, more of them boxed in the harder it is.
  static BoardRecipe For(BoardDifficulty difficulty);
};

/// Draws parking boards that can be cleared, from a seeded generator (the same seed gives
/// the same board everywhere).
class ParkingBoardGenerator {
 public:
  /// "easy", "medium" or "hard"; nothing for any other name.
  static std::optional<BoardDifficulty> ParseDifficulty(std::string_view name);

  /// A sound board that follows the recipe and that the solver clears, or nothing when
  /// `attempts` draws found none. Cars are 2 or 3 cells long, colours drawn in turn.
  static std::optional<std::vector<BoardBlock>> Generate(const BoardRecipe& recipe, engine::Random& random,
                                                         int attempts = 4000);
};

}  // namespace game
