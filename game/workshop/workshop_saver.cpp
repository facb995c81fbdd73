/*
 * Applies a change in memory, stores it, and puts memory back when storing fails. Both entry
 * points first write the record to JSON, then run the change, save, and on failure read that JSON
 * back; Commit also covers the user's profile and wraps its saves in one transaction. Both end in
 * Report, whose flag keeps a run of failures down to one warning.
 */
#include "game/workshop/workshop_saver.h"

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/app/profile/i_storage.h"
#include "game/app/profile/save_user_command.h"
#include "game/app/profile/user.h"
#include "game/workshop/save_workshop_command.h"
#include "game/workshop/workshop.h"

namespace game {

namespace {

// Thrown inside the transaction to undo it when a save refused without a failed write.
struct UndoWrites {};

// What a workshop change may alter in the profile: item balances and the two item lists.
struct ProfileSnapshot {
  std::vector<std::shared_ptr<IItem>> items;
  std::vector<std::shared_ptr<IItem>> equipped;
  // Runs parallel to items. The lists hold shared pointers, so copying them alone would not
  // preserve the balances.
  std::vector<double> values;

  explicit ProfileSnapshot(User& user) : items(user.GetUserModel().Items), equipped(user.GetUserModel().EquippedItems) {
    for (const auto& item : items) values.push_back(item->Value());
  }
  // Putting the lists back drops items the change added. Balances are then written into the same
  // item objects, for example 900 coins back to 1000, and items whose value did not move are not
  // set again.
  void Restore(User& user) const {
    user.GetUserModel().Items = items;
    user.GetUserModel().EquippedItems = equipped;
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i]->Value() != values[i]) items[i]->SetValue(values[i]);
    }
  }
};

}  // namespace

bool WorkshopSaver::Commit(const std::function<void()>& change, const char* what) {
  // Both snapshots must be taken before the change runs, or a failure would restore the changed
  // state.
  const StoredJson record = m_workshop.WritePersistence();
  const ProfileSnapshot profile(m_user);
  bool stored = false;
  const auto writes = [&] {
    change();
    // The callback returns nothing, so an exception is how a refused save makes the transaction
    // undo the writes before it.
    if (!SaveWorkshopCommand(m_storage, m_workshop).Save()) throw UndoWrites{};
    if (!SaveUserCommand(m_storage, m_user).Save()) throw UndoWrites{};
  };
  try {
    // Without preferences the writes run directly, and the comma expression yields true unless one
    // of them throws.
    stored = m_prefs ? m_prefs->WriteTogether(writes) : (writes(), true);
  } catch (const UndoWrites&) {
    stored = false;
  }
  if (!stored) {
    std::string error;
    m_workshop.ReadPersistence(record, error);
    profile.Restore(m_user);
  }
  Report(stored, what);
  return stored;
}

bool WorkshopSaver::SaveRecord(const std::function<void()>& change) {
  const StoredJson record = m_workshop.WritePersistence();
  change();
  const bool stored = SaveWorkshopCommand(m_storage, m_workshop).Save();
  if (!stored) {
    std::string error;
    m_workshop.ReadPersistence(record, error);
  }
  Report(stored, "the workshop");
  return stored;
}

void WorkshopSaver::Report(bool stored, const char* what) {
  if (stored) {
    // Logged only for the first success after a failure; clearing the flag lets the next failure
    // be reported again.
    if (m_failureReported) engine::log::Info("Workshop: the workshop and the coins are stored again");
    m_failureReported = false;
    return;
  }
  if (m_failureReported) return;
  m_failureReported = true;
  engine::log::Warning("Workshop: storing {0} failed; it was undone in memory too", what);
  if (m_tellPlayer) m_tellPlayer();
}

}  // namespace game
