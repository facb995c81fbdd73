/*
 * Settles whether a module's variant applies by asking the rules on its object in turn; the first
 * refusal decides.
 */
#include "game/levels/bomb/change_module_object.h"

#include "game/levels/bomb/i_change_module_rule.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ChangeModuleObject)

bool ChangeModuleObject::CanChange() const {
  for (const IChangeModuleRule* rule : object().GetComponents<IChangeModuleRule>()) {
    if (!rule->CanChange()) return false;
  }
  return true;
}

}  // namespace game
