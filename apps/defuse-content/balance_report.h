#pragma once
// The balancing report's outputs: a text table, a JSON file and an SVG chart of solve time
// against countdown per level, from the rows `defuse-content balance` played.
#include <ostream>
#include <string>
#include <vector>

#include "apps/defuse-content/balance_play.h"

namespace game::balance {

/// One line per level, bomb and seed; "n/a" for the slack of a bomb without countdown.
void WriteTable(std::ostream& out, const std::vector<BombFigures>& rows);
/// The rows as a JSON array (slack null without countdown).
std::string ToJson(const std::vector<BombFigures>& rows);
/// A self-contained SVG: per level, the countdown of its bombs (summed, mean over seeds) as a
/// bar and the solve time beside it, red where it is longer than the countdown.
std::string ToSvg(const std::vector<BombFigures>& rows);

}  // namespace game::balance
