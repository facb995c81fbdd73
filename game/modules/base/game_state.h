#pragma once
// The level controller's state. Modules only ever ask whether it is Play; the other states
// are here so that the controller and the modules share one enumeration.

#include "engine/core/serialize.h"

namespace game {

enum class GameState {
  Menu = 0,               // the value at creation only
  Ready = 1,              // a bomb is set up and waits for the player's first press
  Transition = 2,         // every module of the bomb is solved, or the game is over
  Play = 3,               // the countdown runs and the modules take taps
  Reward = 4,             // kept for content; never entered
  Score = 5,              // kept for content; never entered
  RankUp = 6,             // the level is won and the level-up runs
  LevelSelection = 7,     // kept for content; never entered
  ExtraEventTimeOut = 8,  // time ran out and the revive offer is open
};

}  // namespace game

DEFUSE_ENUM_NAMES(game::GameState, {"Menu", game::GameState::Menu}, {"Ready", game::GameState::Ready},
                  {"Transition", game::GameState::Transition}, {"Play", game::GameState::Play},
                  {"Reward", game::GameState::Reward}, {"Score", game::GameState::Score},
                  {"RankUp", game::GameState::RankUp}, {"LevelSelection", game::GameState::LevelSelection},
                  {"ExtraEventTimeOut", game::GameState::ExtraEventTimeOut});
