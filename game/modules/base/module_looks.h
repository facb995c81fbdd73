#pragma once

#include <optional>
#include <string>

#include "engine/core/math.h"

namespace game {

/// What a player can see of a module: the facts an instruction card refers to (the wire's
/// colour, the switch's label, the hour to set …) and that automation reports. Each module
/// kind fills in the fields that apply to it and leaves the others empty.
struct ModuleLooks {
  /// The tint a card shows for this module (a wire's colour, a coloured button's colour).
  std::optional<engine::Color> color;
  /// The colour's name as the module shows it ("RED", "BLUE" …), when it has one.
  std::string colorName;
  /// The colour's letter while the colour-blind aid prints it on the module ("R"), else
  /// empty; the card then leads with it.
  std::string colorLetter;
  /// The label printed on the module (a switch's label).
  std::string label;
  /// The text a card shows for this module ("07:00" for a clock, a covered button's name).
  std::string text;
  /// The card picture (a sprite resource path), usually the module's instructionImage.
  std::string picture;
};

}  // namespace game
