/*
 * Gathers a parking board's problems into one list in three stages: the layout rules, the look of
 * each block type in use, and last the solver.
 */
#include "apps/defuse-content/parking_board_check.h"

#include <set>

#include "game/modules/parking/parking_board.h"
#include "game/modules/parking/parking_jam.h"

namespace game {

std::vector<std::string> ParkingBoardProblems(const ParkingJam& board) {
  std::vector<std::string> problems = ParkingBoard::Problems(board.Board(), board.m_rows, board.m_cells);
  std::set<ParkingJamItemType> types;
  // The set drops repeats, so three Red cars without a config give one message, not three.
  for (const ParkingJamItemSettings& s : board.m_items) types.insert(s.m_type);
  for (const ParkingJamItemType type : types) {
    const std::string name = engine::Serializer<ParkingJamItemType>::Write(type).dump();
    const ParkingJamItemConfig* config = board.GetConfig(type);
    if (config == nullptr) {
      problems.push_back("block type " + name + " has no entry in m_itemConfigs");
      continue;
    }
    bool anyTemplate = false;
    for (const Protatype& p : config->Protatypes) anyTemplate = anyTemplate || p.Item.get() != nullptr;
    if (!anyTemplate) problems.push_back("block type " + name + " has no template (Protatypes)");
  }
  // The solver runs only on a board with no problem so far, so a broken layout is not also
  // reported as one that cannot be cleared.
  if (problems.empty() && !ParkingBoard::Solve(board.Board(), board.m_rows, board.m_cells)) {
    problems.push_back("the board cannot be cleared: no order of moves lets every car leave");
  }
  return problems;
}

}  // namespace game
