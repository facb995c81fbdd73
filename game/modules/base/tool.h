#pragma once
// The tool in the player's hand, and the rule by which a module accepts it.

#include "engine/core/serialize.h"

namespace game {

enum class Tool {
  Hand = 0,
  Cutter = 1,
  Screwdriver = 2,
};

/// A module that needs a particular tool only insists on it when the level uses tools at
/// all; with tools switched off every tool does every job.
constexpr bool IsToolAccepted(bool useTools, Tool current, Tool required) {
  return !useTools || current == required;
}

}  // namespace game

DEFUSE_ENUM_NAMES(game::Tool, {"Hand", game::Tool::Hand}, {"Cutter", game::Tool::Cutter},
                  {"Screwdriver", game::Tool::Screwdriver});
