#pragma once
// How a player works a module, told from what a player sees of it: which part to tap, hold
// or drag, and the visible sign to stop on (a read-out showing a text, or showing what the
// module's card says). Each kind describes itself (ModuleClass::GetSolveHint); automation
// reports it with the module, and the scenario player follows it. A hint never draws on
// what a player cannot see, such as the drawn order or a fixed hold time.

#include <string>
#include <vector>

#include "engine/core/serialize.h"

namespace game {

enum class SolveVerb {
  Tap,   // tap `target`; with a stop sign, tap again until the sign shows
  Hold,  // press `target` and keep it pressed until the stop sign shows, then let go
  Drag,  // drag from `target` to `to`
  Wait,  // nothing to do yet: the module is moving on screen (a close-up coming in)
  Slide,  // press `target` and move it in small steps along the module's slide (its "view"
          // tells where), watching what the module shows; keep it pressed once that says so
  Turn,  // turn the bomb with a drag across the screen the way `to` says ("up", "down",
         // "left", "right"), away from every module; then read the hint again
};

/// One gesture. Paths are object paths from a scene root, as automation takes them.
struct SolveStep {
  SolveVerb verb = SolveVerb::Tap;
  std::string target;
  /// Where a drag ends; for a turn, the drag's direction on screen.
  std::string to;
  /// The text a player reads while working the module (empty: no stop sign but the
  /// gesture itself).
  std::string readout;
  /// Stop once the read-out shows this text (compared without regard to case).
  std::string until;
  /// Stop once the read-out shows what the module's instruction card says.
  bool untilCard = false;

  template <typename T>
  static void DescribeFields(T& t) {
    t("verb", &SolveStep::verb)("target", &SolveStep::target)("to", &SolveStep::to)("readout", &SolveStep::readout)(
        "until", &SolveStep::until)("untilCard", &SolveStep::untilCard);
  }
};

/// The gestures that solve a module from how it looks now, in order; a player reads the
/// hint again after following it, since each gesture may change what the module shows.
/// Empty when there is nothing left to do.
struct SolveHint {
  std::vector<SolveStep> steps;

  template <typename T>
  static void DescribeFields(T& t) {
    t("steps", &SolveHint::steps);
  }
};

}  // namespace game

DEFUSE_ENUM_NAMES(game::SolveVerb, {"tap", game::SolveVerb::Tap}, {"hold", game::SolveVerb::Hold},
                  {"drag", game::SolveVerb::Drag}, {"wait", game::SolveVerb::Wait},
                  {"slide", game::SolveVerb::Slide}, {"turn", game::SolveVerb::Turn});
