#pragma once

#include <memory>
#include <string>

#include "game/app/commands/abstract_command.h"

namespace engine {
class Container;
}

namespace game {

class IStorage;
class Workshop;

/// Stores the record as it stands under its key (a first run stores the fresh record).
/// Completes with whether the store committed it.
class CreateWorkshopCommand : public AbstractCommand {
 public:
  class Factory {
   public:
    Factory(IStorage& storage, Workshop& workshop) : m_storage(storage), m_workshop(workshop) {}
    explicit Factory(engine::Container& container);
    [[nodiscard]] std::shared_ptr<CreateWorkshopCommand> Create(std::string key) const;

   private:
    IStorage& m_storage;
    Workshop& m_workshop;
  };

  CreateWorkshopCommand(std::string key, IStorage& storage, Workshop& workshop)
      : m_key(std::move(key)), m_storage(storage), m_workshop(workshop) {}
  void Execute() override;

 private:
  std::string m_key;
  IStorage& m_storage;
  Workshop& m_workshop;
};

}  // namespace game
