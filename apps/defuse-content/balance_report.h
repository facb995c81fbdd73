#pragma once
// The balancing report's outputs: a text table, a JSON file and an SVG chart of solve time
// against countdown per level, from the rows `defuse-content balance` played.
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "apps/defuse-content/balance_flags.h"
#include "apps/defuse-content/balance_play.h"

namespace game::balance {

/// One line per level, bomb and seed; "n/a" for the slack of a bomb without countdown.
void WriteTable(std::ostream& out, const std::vector<BombFigures>& rows);
/// The flags after the table, one line each, the accepted ones with their reason.
void WriteFlags(std::ostream& out, const std::vector<LevelFlag>& flags);
/// The rows as a JSON array (slack null without countdown).
std::string ToJson(const std::vector<BombFigures>& rows);
/// The rows as CSV, a header line and one line per row with the JSON rows' fields (empty
/// where the JSON has null; kinds and flags separated by ';').
std::string ToCsv(const std::vector<BombFigures>& rows);
/// A self-contained SVG: per level, the countdown of its bombs (summed, mean over seeds) as a
/// grey bar, the solve time beside it in the colour of the level's visual setting
/// (`settings`: level -> setting name), both with their band over the seeds, the slack
/// written above; flagged levels marked.
std::string ToSvg(const std::vector<BombFigures>& rows, const std::map<int, std::string>& settings);

}  // namespace game::balance
