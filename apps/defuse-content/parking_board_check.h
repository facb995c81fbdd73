#pragma once
// The checks of a parking board on a bomb (`defuse-content validate`): the board must be
// sound (cells on the grid, none shared, each block one straight run along its axis, a car
// at all), every block type needs a look with a template, and the solver must be able to
// clear it.

#include <string>
#include <vector>

namespace game {

class ParkingJam;

/// One message per problem of the board, empty when it can be played.
std::vector<std::string> ParkingBoardProblems(const ParkingJam& board);

}  // namespace game
