/*
 * Maps a macro command kind to the factory that builds it, so callers can choose sequence or
 * parallel at run time.
 */
#include "game/app/commands/custom_macro_commands_factory.h"

#include "engine/di/container.h"

namespace game {

// Only references are kept, so both factories must outlive this object.
CustomMacroCommandsFactory::CustomMacroCommandsFactory(const SequenceCommand::Factory& sequenceCommandFactory,
                                                       const ParallelCommand::Factory& parallelCommandFactory)
    : _sequenceCommandFactory(sequenceCommandFactory), _parallelCommandFactory(parallelCommandFactory) {}

CustomMacroCommandsFactory::CustomMacroCommandsFactory(engine::Container& container)
    : CustomMacroCommandsFactory(container.Resolve<SequenceCommand::Factory>(),
                                 container.Resolve<ParallelCommand::Factory>()) {}

std::shared_ptr<MacroCommand> CustomMacroCommandsFactory::Create(MacroCommandType type) const {
  switch (type) {
    case MacroCommandType::Sequence:
      return _sequenceCommandFactory.Create();
    case MacroCommandType::Parallel:
      return _parallelCommandFactory.Create();
  }
  // Reached when an integer outside the enumerators was cast to the enum; callers must be ready
  // for null.
  return nullptr;
}

}  // namespace game
