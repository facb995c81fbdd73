#pragma once

#include <memory>

#include "game/app/commands/macro_command_type.h"
#include "game/app/commands/parallel_command.h"
#include "game/app/commands/sequence_command.h"

namespace engine {
class Container;
}

namespace game {

/// Builds the composite of a given kind from the two composites' own factories.
class CustomMacroCommandsFactory {
 public:
  CustomMacroCommandsFactory(const SequenceCommand::Factory& sequenceCommandFactory,
                             const ParallelCommand::Factory& parallelCommandFactory);
  /// Takes the two factories from the container.
  explicit CustomMacroCommandsFactory(engine::Container& container);

  /// A new, empty composite; no command (null) for a value that names no kind.
  [[nodiscard]] std::shared_ptr<MacroCommand> Create(MacroCommandType type) const;

 private:
  const SequenceCommand::Factory& _sequenceCommandFactory;
  const ParallelCommand::Factory& _parallelCommandFactory;
};

}  // namespace game
