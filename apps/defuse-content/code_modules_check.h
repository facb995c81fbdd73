#pragma once
// The checks of the code modules, part of `defuse-content validate`: a keypad's code must
// be typeable with its keys, a row of lock drums must count from 1, a code provider must
// have a digit in range for every drum (or key), and two keypads or two lock rows on one
// bomb must be told apart by their cards.

#include <vector>

#include "apps/defuse-content/module_looks_check.h"

namespace game {

/// Runs the checks on the awake modules of one bomb, reporting each problem at its module.
void CheckCodeModules(const std::vector<ModuleLooksCheck::Module>& modules, const ModuleLooksCheck::Reporter& report);

}  // namespace game
