#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/modules/parking/parking_jam_item_type.h"

namespace game {

/// One block of a parking board as plain grid data: the cells it covers (cell id =
/// V × 100 + H, in authoring order), its type and how it lies.
struct BoardBlock {
  int id = 0;
  ParkingJamItemType type = ParkingJamItemType::Red;
  Align align = Align::Vertical;
  std::vector<int> cells;
};

/// One move of a solution: the block (by index into the board's list at the time of the
/// move) and whether it leaves towards index 0 (up or left).
struct BoardMove {
  int blockId = 0;
  bool towardZero = false;
};

/// The rules of a parking board, apart from any scene: which lanes are clear, whether the
/// blocks form a sound board, and whether the cars can all leave. The module plays by
/// these rules; the content tool and the validator check boards with them.
///
/// `rows` is the number of horizontal positions (H), `cells` the number of vertical ones
/// (V). Index 0 is the end that upward and leftward moves head for.
class ParkingBoard {
 public:
  static constexpr int kMaxSide = 100;

  static int H(int cell) { return cell % 100; }
  static int V(int cell) { return cell / 100; }
  static int Cell(int h, int v) { return v * 100 + h; }

  /// Whether the block at `index` of `blocks` can leave along its axis: its whole lane,
  /// from each of its first cells per column (vertical) or per row (horizontal) to the board
  /// edge in the direction of travel, is free of every other block. Its own cells do not
  /// count.
  static bool CanLeave(const std::vector<BoardBlock>& blocks, size_t index, bool towardZero, int rows, int cells);
  /// The lane, for a vertical block (`CanVerticalApply`), of the board as the module sees it.
  static bool CanVerticalApply(const std::vector<BoardBlock>& blocks, size_t index, bool isUp, int cells);
  /// The same with rows and columns exchanged (`CanHorizontalApply`).
  static bool CanHorizontalApply(const std::vector<BoardBlock>& blocks, size_t index, bool isLeft, int rows);

  /// What is wrong with a board, one message each (empty: a sound board): cells outside
  /// the grid or covered twice, a block that is not one straight run of neighbouring cells
  /// along its axis, no car at all, a board side outside 1..100.
  static std::vector<std::string> Problems(const std::vector<BoardBlock>& blocks, int rows, int cells);

  /// A shortest order in which every car leaves (breadth-first over the boards that moves
  /// reach), or nothing when the cars can never all leave. `maxStates` bounds the search.
  static std::optional<std::vector<BoardMove>> Solve(const std::vector<BoardBlock>& blocks, int rows, int cells,
                                                     size_t maxStates = 200000);
};

}  // namespace game
