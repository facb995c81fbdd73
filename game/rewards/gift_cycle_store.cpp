/*
 * Reads the stored cycle position and grants gifts so that memory and storage change together or
 * not at all. A grant first takes a snapshot of the profile, then changes the profile in memory,
 * saves it and writes the position inside one preferences transaction. If any of that is refused,
 * the snapshot is read back. Bind has to come first, since without it there is neither a profile
 * to change nor storage to write to.
 */
#include "game/rewards/gift_cycle_store.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/app/profile/character_item.h"
#include "game/app/profile/save_user_command.h"
#include "game/app/profile/unreadable_copies.h"
#include "game/app/profile/user.h"
#include "game/rewards/character_gift_config.h"
#include "game/rewards/gift_config.h"

namespace game {

namespace {
// Thrown inside the stored transaction to undo it when the profile save refused.
struct UndoWrites {};
}  // namespace

void GiftCycleStore::Bind(engine::PlayerPrefs* prefs, User* user, std::shared_ptr<SaveUserCommand> saveUser) {
  m_prefs = prefs;
  m_user = user;
  m_saveUser = std::move(saveUser);
}

int GiftCycleStore::Load() const {
  if (!m_prefs) return 0;
  const engine::PlayerPrefs::IntReading stored = m_prefs->ReadInt(kGiftConfigIndexKey);
  using Status = engine::PlayerPrefs::IntReading::Status;
  if (stored.status == Status::Absent) return 0;
  // The range is checked on the wide stored value before it is narrowed to int: 1000000 is
  // accepted, while 5000000000 is refused instead of being cut down to some other number.
  if (stored.status == Status::Integer && stored.value >= 0 && stored.value <= kMaxGiftConfigIndex) {
    return static_cast<int>(stored.value);
  }
  const std::string aside = std::string(kGiftConfigIndexKey) + UnreadableCopies::kSuffix;
  const bool kept = m_prefs->CopyOnce(kGiftConfigIndexKey, aside);
  engine::log::Error(
      "The stored \"{0}\" ({1}) is no whole number within 0…{2}; the gift cycle starts from its "
      "first gift{3}",
      kGiftConfigIndexKey,
      stored.status == Status::Integer ? std::to_string(stored.value) : std::string("no whole number"),
      kMaxGiftConfigIndex, kept ? ", and the value found is kept under \"" + aside + "\"" : "");
  return 0;
}

bool GiftCycleStore::Grant(GiftConfig& gift, int nextIndex) {
  // Clamping also turns a negative `nextIndex` into 0, so it can't be mistaken for the -1 by which
  // the overload without a position says that none is to be stored.
  return GrantAndStore(gift, std::clamp(nextIndex, 0, kMaxGiftConfigIndex));
}

bool GiftCycleStore::GrantAndStore(GiftConfig& gift, int index) {
  // The whole profile as it was, put back if the write fails: memory never holds a gift
  // that storage does not.
  const auto before = m_user ? std::optional(m_user->WritePersistence()) : std::nullopt;
  auto grant = [&] {
    if (!m_user) return;
    m_user->AddItem(gift.GetGiftItem());
    if (dynamic_cast<CharacterGiftConfig*>(&gift)) {
      if (auto worn = m_user->GetEquippedItem<CharacterItem>()) m_user->UnequipItem(worn);
      m_user->EquipItem(gift.m_id);
    }
  };
  bool stored = true;
  try {
    if (m_prefs) {
      stored = m_prefs->WriteTogether([&] {
        grant();
        // The profile is saved before the position is set, and the throw skips the position as
        // well as undoing the transaction. A missing save command counts as nothing to save, not
        // as a failure.
        if (m_saveUser && !m_saveUser->Save()) throw UndoWrites{};
        if (index >= 0) m_prefs->SetInt(kGiftConfigIndexKey, index);
      });
    } else {
      // Without preferences there is no transaction and no position to write; the result rests on
      // the profile save alone.
      grant();
      stored = !m_saveUser || m_saveUser->Save();
    }
  } catch (const UndoWrites&) {
    stored = false;
  }
  if (!stored) {
    // The grant has already changed the profile in memory by now, so undoing the stored writes
    // alone would leave the gift there until the next save.
    if (before) {
      std::string error;
      m_user->ReadPersistence(*before, error);
    }
    engine::log::Warning("GiftsManager: storing the gift {0} failed; it was not granted", gift.ToString());
  }
  return stored;
}

}  // namespace game
