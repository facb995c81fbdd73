#pragma once

#include <vector>

#include "engine/core/event.h"

namespace game {

class ModuleClass;

/// What the level controller and the instruction panel need of a bomb's crate event: the
/// modules whose completion opens the crate (the crate card lists them), whether the crate
/// card has been built (a crate gets one card however many of its steps were drawn), and
/// the moment the crate opens, which happens once.
class ICrateEvent {
 public:
  virtual ~ICrateEvent() = default;
  [[nodiscard]] virtual bool usedInstructions() const = 0;
  virtual void SetUsedInstructions(bool used) = 0;
  /// The modules whose completion opens the crate, in order (null entries for gone ones).
  [[nodiscard]] virtual std::vector<ModuleClass*> CrateModules() const = 0;
  [[nodiscard]] virtual bool IsOpened() const = 0;
  /// Raised once, when the last watched module is completed and the crate opens.
  virtual engine::Event<>& OpenedEvent() = 0;
};

}  // namespace game
