#pragma once

namespace game {

/// The fixed sequence of tutorial steps; the stored "tutorial" is the highest finished one.
enum class ETutorStep {
  undefined = 0,
  tapToRefuse = 1,      // first level: read the objective, tap the wire
  useButtonBomb = 2,    // a later bomb: tap the single removable part
  upgradeWorkshop = 3,  // workshop: first upgrade
  cashboxIncome = 4,    // workshop: collect the cash machine
  goToWorkshop = 5,
};

/// What a step's hand points at.
enum class ETutorTypeTarget {
  none = 0,         // no pointer target
  target3D = 1,     // a scene object
  target2D = 2,     // a UI rectangle
  bombModules = 3,  // the first module to solve
  undefined = 4,    // whatever target is set: UI rectangle, module or scene object, in that order
};

}  // namespace game
