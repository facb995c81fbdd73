#pragma once

namespace game {

/// The kind of composite the macro factory builds.
enum class MacroCommandType {
  Sequence = 0,  // children one after another, stopping at the first failure
  Parallel = 1,  // all children at once, succeeding when every child has succeeded
};

}  // namespace game
