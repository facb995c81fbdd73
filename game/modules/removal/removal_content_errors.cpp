/*
 * Logs a module's content error with the name of its topmost parent and the path below it, both
 * found by walking up the parents.
 */
#include "game/modules/removal/removal_content_errors.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "game/modules/base/module_class.h"

namespace game {

void ReportRemovalContentError(const ModuleClass& module, std::string_view problem) {
  const engine::Object& self = module.object();
  const engine::Object* root = &self;
  while (root->parent() != nullptr) root = root->parent();
  std::string where = self.name;
  // Stops short of the root, which the message names separately: "empty_pack" inside "holder" on
  // "bomb_test" gives "holder/empty_pack".
  for (const engine::Object* o = self.parent(); o != nullptr && o != root; o = o->parent())
    where = o->name + "/" + where;
  engine::log::Error("bomb \"{}\": module \"{}\": {}", root->name, where, problem);
}

}  // namespace game
