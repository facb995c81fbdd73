#include "game/modules/base/module_card_rules.h"

#include <algorithm>

namespace game {

std::vector<ModuleCardRule>& ModuleCardRules::Rules() {
  // Built on first use, so that registrations from any translation unit find it ready.
  static std::vector<ModuleCardRule> rules;
  return rules;
}

bool ModuleCardRules::Register(const ModuleCardRule& rule) {
  std::vector<ModuleCardRule>& rules = Rules();
  const bool known =
      std::any_of(rules.begin(), rules.end(), [&](const ModuleCardRule& r) { return r.kind == rule.kind; });
  if (known) return false;
  rules.push_back(rule);
  return true;
}

ModuleCardRule ModuleCardRules::Find(ModuleType kind) {
  for (const ModuleCardRule& rule : Rules()) {
    if (rule.kind == kind) return rule;
  }
  ModuleCardRule fallback;
  fallback.kind = kind;
  return fallback;
}

}  // namespace game
