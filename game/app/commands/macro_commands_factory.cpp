/*
 * Forwards requests for a composite to a CustomMacroCommandsFactory held by reference, passed in
 * or resolved from the container, so that factory must outlive this one.
 */
#include "game/app/commands/macro_commands_factory.h"

#include "engine/di/container.h"
#include "game/app/commands/custom_macro_commands_factory.h"

namespace game {

MacroCommandsFactory::MacroCommandsFactory(const CustomMacroCommandsFactory& creator) : m_creator(creator) {}

MacroCommandsFactory::MacroCommandsFactory(engine::Container& container)
    : m_creator(container.Resolve<CustomMacroCommandsFactory>()) {}

std::shared_ptr<MacroCommand> MacroCommandsFactory::Create(MacroCommandType type) const {
  return m_creator.Create(type);
}

}  // namespace game
