#pragma once
// The checks of the mechanical modules on one bomb, part of `defuse-content validate`: an
// hourglass needs balls, a gauge prints the label its card shows, and two gauges, pins,
// clocks or hourglasses on one bomb must have cards a player can tell apart.

#include <functional>
#include <string>
#include <vector>

#include "apps/defuse-content/module_looks_check.h"

namespace game {

class MechanicalModulesCheck {
 public:
  using Reporter = ModuleLooksCheck::Reporter;

  explicit MechanicalModulesCheck(Reporter report) : m_report(std::move(report)) {}

  void CheckBomb(const std::vector<ModuleLooksCheck::Module>& modules) const;
  /// The kinds whose look-alike pairs this check tells (with their own reasons: a clock's
  /// hour is drawn at random), so the general check leaves them out.
  static bool TellsLookalikes(ModuleType kind);

 private:
  Reporter m_report;
};

}  // namespace game
