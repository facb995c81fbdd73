/*
 * Decides whether a block can leave, whether a layout is sound and in which order the cars can all
 * leave. CanLeave picks the axis, and both axes share LaneClear, which asks Covered about each
 * cell up to the edge. Solve searches over sets of remaining blocks and calls CanLeave for each
 * possible move. No state is kept between calls, and neither CanLeave nor Solve checks the layout,
 * so run Problems first on boards from outside.
 */
#include "game/modules/parking/parking_board.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <set>
#include <unordered_map>

namespace game {

namespace {

// `except` keeps a block from blocking itself: a car on 203 and 303 going down is scanned from 203
// onwards, which includes both of its own cells.
bool Covered(const std::vector<BoardBlock>& blocks, size_t except, int cell) {
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (i == except) continue;
    if (std::find(blocks[i].cells.begin(), blocks[i].cells.end(), cell) != blocks[i].cells.end()) return true;
  }
  return false;
}

/// The lane check of either axis: `along` reads the index that changes along the lane,
/// `across` the one that stays; `make` builds a cell from (along, across).
template <typename Along, typename Across, typename Make>
bool LaneClear(const std::vector<BoardBlock>& blocks, size_t index, bool towardZero, int length, Along along,
               Across across, Make make) {
  // Each line is scanned once, from the first cell listed on it. A straight block has a single
  // line, and the order of its cells does not matter because its own cells are skipped.
  std::vector<int> seen;
  for (const int cell : blocks[index].cells) {
    const int line = across(cell);
    if (std::find(seen.begin(), seen.end(), line) != seen.end()) continue;
    seen.push_back(line);
    // For a car on 203 and 303 with 8 vertical positions, up checks V 0 to 1 and down checks V 2
    // to 7. A car already at index 0 gets an empty range, so its way out is clear.
    const int from = towardZero ? 0 : along(cell);
    const int to = towardZero ? along(cell) - 1 : length - 1;
    for (int a = from; a <= to; ++a) {
      if (Covered(blocks, index, make(a, line))) return false;
    }
  }
  return true;
}

}  // namespace

bool ParkingBoard::CanVerticalApply(const std::vector<BoardBlock>& blocks, size_t index, bool isUp, int cells) {
  return LaneClear(blocks, index, isUp, cells, V, H, [](int v, int h) { return Cell(h, v); });
}

bool ParkingBoard::CanHorizontalApply(const std::vector<BoardBlock>& blocks, size_t index, bool isLeft, int rows) {
  // `rows` counts the H positions, which makes it the length of a horizontal lane.
  return LaneClear(blocks, index, isLeft, rows, H, V, [](int h, int v) { return Cell(h, v); });
}

bool ParkingBoard::CanLeave(const std::vector<BoardBlock>& blocks, size_t index, bool towardZero, int rows, int cells) {
  if (index >= blocks.size() || !ParkingJamItemTypeExt::CanMove(blocks[index].type)) return false;
  return blocks[index].align == Align::Horizontal ? CanHorizontalApply(blocks, index, towardZero, rows)
                                                  : CanVerticalApply(blocks, index, towardZero, cells);
}

std::vector<std::string> ParkingBoard::Problems(const std::vector<BoardBlock>& blocks, int rows, int cells) {
  std::vector<std::string> problems;
  // The limit comes from the cell id: H 100 at V 0 would encode as 100, which reads back as H 0, V
  // 1. The later checks measure against these sides, so a bad size ends the list here.
  if (rows < 1 || rows > kMaxSide || cells < 1 || cells > kMaxSide) {
    problems.push_back("the board is " + std::to_string(rows) + " x " + std::to_string(cells) +
                       " cells; each side must be 1..100");
    return problems;
  }
  std::set<int> used;
  bool anyCar = false;
  for (const BoardBlock& b : blocks) {
    const std::string name = "block " + std::to_string(b.id);
    if (b.cells.empty()) problems.push_back(name + " covers no cell");
    anyCar = anyCar || ParkingJamItemTypeExt::CanMove(b.type);
    bool inside = true;
    for (const int cell : b.cells) {
      // The sign needs its own test, since -1 splits into H -1 and V 0, and both would pass the
      // upper bounds.
      if (cell < 0 || H(cell) >= rows || V(cell) >= cells) {
        problems.push_back(name + ": cell " + std::to_string(cell) + " is off the " + std::to_string(rows) + " x " +
                           std::to_string(cells) + " board");
        inside = false;
        continue;
      }
      // `used` spans all blocks, so this also catches a cell listed twice within one block.
      if (!used.insert(cell).second) problems.push_back(name + ": cell " + std::to_string(cell) + " is covered twice");
    }
    // Skips the shape check for a block already reported, and keeps front() below from reading an
    // empty list.
    if (!inside || b.cells.empty()) continue;
    // One straight run: every cell on one line across the axis, the indices along it
    // neighbours without a gap.
    std::vector<int> along;
    bool straight = true;
    for (const int cell : b.cells) {
      const int across = b.align == Align::Vertical ? H(cell) : V(cell);
      const int first = b.align == Align::Vertical ? H(b.cells.front()) : V(b.cells.front());
      straight = straight && across == first;
      along.push_back(b.align == Align::Vertical ? V(cell) : H(cell));
    }
    // Cells may be listed in any order, so they are sorted before looking for gaps: a horizontal
    // block on 203 and 201 gives 1, 3 and fails.
    std::sort(along.begin(), along.end());
    for (size_t i = 1; i < along.size(); ++i) straight = straight && along[i] == along[i - 1] + 1;
    if (!straight) problems.push_back(name + " is not one straight run of cells along its axis");
  }
  if (!anyCar) problems.push_back("the board has no car");
  return problems;
}

std::optional<std::vector<BoardMove>> ParkingBoard::Solve(const std::vector<BoardBlock>& blocks, int rows, int cells,
                                                          size_t maxStates) {
  // Blocks only ever leave, so a board state is the set of blocks still on it.
  const size_t n = blocks.size();
  // Each block takes one bit of the state. A larger board gets the same empty answer as one that
  // cannot be cleared.
  if (n > 63) return std::nullopt;
  uint64_t carsMask = 0;
  for (size_t i = 0; i < n; ++i) {
    if (ParkingJamItemTypeExt::CanMove(blocks[i].type)) carsMask |= uint64_t{1} << i;
  }
  const uint64_t all = n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
  struct Step {
    uint64_t from;
    BoardMove move;
  };
  // Serves as both the visited set and the links back to the start. The full board links to
  // itself, and the walk back stops on reaching it.
  std::unordered_map<uint64_t, Step> cameFrom;
  std::deque<uint64_t> open{all};
  cameFrom.emplace(all, Step{all, {}});
  // The limit is tested between expansions, so the map can end up somewhat larger than maxStates.
  while (!open.empty() && cameFrom.size() <= maxStates) {
    const uint64_t state = open.front();
    open.pop_front();
    // Obstacle bits may remain. A board without cars is solved at once with an empty list of
    // moves.
    if ((state & carsMask) == 0) {
      std::vector<BoardMove> moves;
      for (uint64_t s = state; s != all;) {
        const Step& step = cameFrom.at(s);
        moves.push_back(step.move);
        s = step.from;
      }
      std::reverse(moves.begin(), moves.end());
      return moves;
    }
    std::vector<BoardBlock> left;
    // Maps a position in `left` back to its bit in the state, as the two differ once a block has
    // gone.
    std::vector<size_t> original;
    for (size_t i = 0; i < n; ++i) {
      if ((state >> i) & 1u) {
        left.push_back(blocks[i]);
        original.push_back(i);
      }
    }
    for (size_t k = 0; k < left.size(); ++k) {
      for (const bool towardZero : {true, false}) {
        if (!CanLeave(left, k, towardZero, rows, cells)) continue;
        const uint64_t next = state & ~(uint64_t{1} << original[k]);
        // The move stores the block's id, not a list position. A state reached before is not
        // queued again, and where both ways are open the one toward zero is recorded.
        if (cameFrom.emplace(next, Step{state, {blocks[original[k]].id, towardZero}}).second) open.push_back(next);
      }
    }
  }
  return std::nullopt;
}

}  // namespace game
