#pragma once
// How the removal modules report content they cannot work as authored (a pack without
// batteries, a part without looks): an error naming the bomb and the module, once, when
// the module wakes. The module then stays safe to tap.

#include <string_view>

namespace game {

class ModuleClass;

/// Logs "<bomb>: module <path in the bomb>: <problem>" as an error. The bomb is the
/// module's root object; a module on no bomb names itself.
void ReportRemovalContentError(const ModuleClass& module, std::string_view problem);

}  // namespace game
