#pragma once

#include <memory>

#include "game/app/commands/macro_command_type.h"

namespace engine {
class Container;
}

namespace game {

class CustomMacroCommandsFactory;
class MacroCommand;

/// The factory game code asks for a composite by kind; the creation itself is delegated to
/// CustomMacroCommandsFactory, which the container supplies.
class MacroCommandsFactory {
 public:
  explicit MacroCommandsFactory(const CustomMacroCommandsFactory& creator);
  /// Takes the CustomMacroCommandsFactory from the container.
  explicit MacroCommandsFactory(engine::Container& container);

  /// A new, empty composite, or null for a value that names no kind.
  [[nodiscard]] std::shared_ptr<MacroCommand> Create(MacroCommandType type) const;

 private:
  const CustomMacroCommandsFactory& m_creator;
};

}  // namespace game
