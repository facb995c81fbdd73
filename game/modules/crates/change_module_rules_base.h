#pragma once

#include "engine/core/component.h"
#include "game/levels/bomb/i_change_module_rule.h"

namespace game {

/// A condition of a module's rule variant that content switches on or off: the variant may
/// apply only when `m_canChange` is set. Kinds of rule derive from it and add their own test.
class ChangeModuleRulesBase : public engine::Component, public IChangeModuleRule {
  DEFUSE_COMPONENT(ChangeModuleRulesBase)

 public:
  bool m_canChange = false;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_canChange", &ChangeModuleRulesBase::m_canChange);
  }

  [[nodiscard]] bool CanChange() const override { return m_canChange; }
};

}  // namespace game
