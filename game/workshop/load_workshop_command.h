#pragma once

#include <memory>

#include "engine/reactive/subscription.h"
#include "game/app/commands/abstract_command.h"
#include "game/workshop/create_workshop_command.h"

namespace engine {
class Container;
}

namespace game {

class IStorage;
class Workshop;

/// Fills the workshop at start-up: loads the stored "Workshop" document when there is one,
/// otherwise stores the fresh record first and then loads it back. Completes with the
/// load's result. A stored document that cannot be read is copied aside
/// ("Workshop.unreadable", see UnreadableCopies), logged, and never written over: the
/// workshop is marked unavailable for the run and the levels play on without it.
class LoadWorkshopCommand : public AbstractCommand {
 public:
  class Factory {
   public:
    Factory(IStorage& storage, Workshop& workshop, const CreateWorkshopCommand::Factory& create)
        : m_storage(storage), m_workshop(workshop), m_create(create) {}
    explicit Factory(engine::Container& container);
    [[nodiscard]] std::shared_ptr<LoadWorkshopCommand> Create() const;

   private:
    IStorage& m_storage;
    Workshop& m_workshop;
    const CreateWorkshopCommand::Factory& m_create;
  };

  LoadWorkshopCommand(IStorage& storage, Workshop& workshop, const CreateWorkshopCommand::Factory& create)
      : m_storage(storage), m_workshop(workshop), m_createFactory(create) {}
  ~LoadWorkshopCommand() override;

  void Execute() override;

 private:
  void Load();
  void Create();

  IStorage& m_storage;
  Workshop& m_workshop;
  const CreateWorkshopCommand::Factory& m_createFactory;
  std::shared_ptr<CreateWorkshopCommand> m_create;
  CompletedToken m_createToken = 0;
  engine::Subscription m_hasProperty;
  engine::Subscription m_load;
};

}  // namespace game
