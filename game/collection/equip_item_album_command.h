#pragma once

#include <memory>
#include <string>

#include "game/app/commands/abstract_command.h"

namespace engine {
class Container;
class SignalBus;
}  // namespace engine

namespace game {

class IStorage;
class User;

/// Changes the equipped item: unequips the old id, equips the new one (ignored when it is
/// blank or not owned), saves the profile and fires EquipItemSignal. Completes with
/// whether the profile was stored; a failed save puts the equipped items back as they were
/// (memory and storage stay equal) and fires nothing.
class EquipItemAlbumCommand : public AbstractCommand {
 public:
  class Factory {
   public:
    Factory(IStorage& storage, User& user, engine::SignalBus* bus) : m_storage(storage), m_user(user), m_bus(bus) {}
    /// Takes IStorage, User and (when bound) the signal bus from the container, and
    /// declares EquipItemSignal on the bus.
    explicit Factory(engine::Container& container);
    [[nodiscard]] std::shared_ptr<EquipItemAlbumCommand> Create(std::string oldItemId, std::string newItemId) const;

   private:
    IStorage& m_storage;
    User& m_user;
    engine::SignalBus* m_bus;
  };

  EquipItemAlbumCommand(IStorage& storage, User& user, engine::SignalBus* bus, std::string oldItemId,
                        std::string newItemId)
      : m_storage(storage), m_user(user), m_bus(bus), m_old(std::move(oldItemId)), m_new(std::move(newItemId)) {}
  void Execute() override;

 private:
  IStorage& m_storage;
  User& m_user;
  engine::SignalBus* m_bus;
  std::string m_old;
  std::string m_new;
};

}  // namespace game
