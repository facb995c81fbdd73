#pragma once

#include <memory>

#include "game/app/commands/abstract_command.h"

namespace engine {
class Container;
}

namespace game {

class IStorage;
class Workshop;

/// Saves the record under "Workshop" and completes at once with whether the store
/// committed it. While the stored document is unreadable (the workshop is unavailable) it
/// refuses, so that the only copy of the player's workshop is never written over.
class SaveWorkshopCommand : public AbstractCommand {
 public:
  class Factory {
   public:
    Factory(IStorage& storage, Workshop& workshop) : m_storage(storage), m_workshop(workshop) {}
    explicit Factory(engine::Container& container);
    [[nodiscard]] std::shared_ptr<SaveWorkshopCommand> Create() const;

   private:
    IStorage& m_storage;
    Workshop& m_workshop;
  };

  SaveWorkshopCommand(IStorage& storage, Workshop& workshop) : m_storage(storage), m_workshop(workshop) {}
  void Execute() override;
  /// The same save, answering at once.
  [[nodiscard]] bool Save();

 private:
  IStorage& m_storage;
  Workshop& m_workshop;
};

}  // namespace game
