#pragma once

#include <vector>

namespace game {

class ModuleClass;

/// What the instruction panel needs of a crate on a bomb: the modules that open it, in
/// order, and whether its cards have already been built (a crate gets its cards once, even
/// when several blocked steps sit behind it). The crate's special event implements it.
class IInstructionCrate {
 public:
  virtual ~IInstructionCrate() = default;
  [[nodiscard]] virtual bool usedInstructions() const = 0;
  virtual void SetUsedInstructions(bool used) = 0;
  /// The modules whose completion opens the crate.
  [[nodiscard]] virtual std::vector<ModuleClass*> CrateModules() const = 0;
};

}  // namespace game
