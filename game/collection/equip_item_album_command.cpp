/*
 * Swaps the equipped item in the user model, saves the profile, and then either announces the
 * change or restores the model. The factory holds the services and hands them to each command it
 * makes.
 */
#include "game/collection/equip_item_album_command.h"

#include "engine/di/container.h"
#include "engine/reactive/signal_bus.h"
#include "game/app/profile/i_storage.h"
#include "game/app/profile/save_user_command.h"
#include "game/app/profile/user.h"
#include "game/collection/equip_item_signal.h"

namespace game {

EquipItemAlbumCommand::Factory::Factory(engine::Container& container)
    : Factory(container.Resolve<IStorage>(), container.Resolve<User>(), container.TryResolve<engine::SignalBus>()) {
  // The delegated constructor has already set `m_bus`, which is null when the container has no
  // bus.
  if (m_bus) m_bus->Declare<EquipItemSignal>();
}

std::shared_ptr<EquipItemAlbumCommand> EquipItemAlbumCommand::Factory::Create(std::string oldItemId,
                                                                              std::string newItemId) const {
  return std::make_shared<EquipItemAlbumCommand>(m_storage, m_user, m_bus, std::move(oldItemId), std::move(newItemId));
}

void EquipItemAlbumCommand::Execute() {
  auto& equipped = m_user.GetUserModel().EquippedItems;
  // A copy, whereas `equipped` is a reference into the live model, so assigning the copy back
  // undoes both edits.
  const auto before = equipped;
  m_user.UnequipItem(m_old);
  m_user.EquipItem(m_new);
  if (!SaveUserCommand(m_storage, m_user).Save()) {
    equipped = before;
    OnCompleted(false);
    return;
  }
  if (m_bus) m_bus->Fire(EquipItemSignal{m_old, m_new});
  OnCompleted(true);
}

}  // namespace game
