#pragma once

#include <memory>

#include "game/app/commands/abstract_command.h"

namespace game {

/// A command made of child commands. Children are added before Execute; a composite is
/// used for one run only, since it gives up its children as they finish.
class MacroCommand : public AbstractCommand {
 public:
  virtual void Add(std::shared_ptr<ICommand> command) = 0;
};

}  // namespace game
