/*
 * Raises one of the workshop's tracks by a level, either for coins or after a rewarded video. The
 * public methods only name a track; Upgrade decides how it is paid for, and Rewarded gives the
 * level that a video has earned. Both change the records inside one Commit of the saver, and only
 * when that reports success do the hooks redraw the room and the analytics event go out. Inside
 * the commit the level goes up first, because GrantCharacter and SetRewardCoef look up their entry
 * by the new level.
 */
#include "game/workshop/workshop_upgrades.h"

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/app/profile/character_item.h"
#include "game/app/profile/item.h"
#include "game/app/profile/user.h"
#include "game/rewards/character_gift_config.h"
#include "game/workshop/cash_machine_config.h"
#include "game/workshop/coefficient_config.h"
#include "game/workshop/upgrade_workers_config.h"
#include "game/workshop/workshop.h"
#include "game/workshop/workshop_config.h"
#include "game/workshop/workshop_saver.h"
#include "game/workshop/workshop_status_manager.h"

namespace game {

// The values are copies taken at the time of the call, so after a raise the caller still holds the
// price it charged. Coefficient leaves the switch by break and is served by the last return.
WorkshopUpgrades::TrackInfo WorkshopUpgrades::Info(Track track) const {
  const WorkshopStatusManager& s = *m_s.status;
  switch (track) {
    case Track::Room:
      return {s.IsMaxWorkshop(), s.WorkshopPrice(), s.IsRewardVideoWorkshop(), "upgrade_workshop", "workshop"};
    case Track::CashMachine:
      return {s.IsMaxCashMachine(), s.CashMachinePrice(), s.IsRewardedVideoCashMachine(), "upgrade_cashbox", "cashbox"};
    case Track::Workers:
      return {s.IsMaxCharacters(), s.CharactersPrice(), s.IsRewardedVideoCharacters(), "upgrade_workers", "workers"};
    case Track::Coefficient:
      break;
  }
  return {s.IsMaxCoefficient(), s.CoefficientPrice(), s.IsRewardedVideoCoefficient(), "upgrade_farm", "cash"};
}

void WorkshopUpgrades::UpWorkshopLevel() {
  Upgrade(Track::Room);
}
void WorkshopUpgrades::UpdateCashMachine() {
  Upgrade(Track::CashMachine);
}
void WorkshopUpgrades::UpgradeCharacters() {
  Upgrade(Track::Workers);
}
void WorkshopUpgrades::UpgradeRewardCoefficient() {
  Upgrade(Track::Coefficient);
}
void WorkshopUpgrades::OnRewardVideoSuccessRoom() {
  Rewarded(Track::Room);
}
void WorkshopUpgrades::OnRewardVideSuccessCashbox() {
  Rewarded(Track::CashMachine);
}
void WorkshopUpgrades::OnRewardVideoCharacters() {
  Rewarded(Track::Workers);
}
void WorkshopUpgrades::OnRewardVideSuccessLevelCoefficient() {
  Rewarded(Track::Coefficient);
}

// Returns the level after the raise. At kMaxLevel the level stays where it was and is returned
// unchanged.
int WorkshopUpgrades::Raise(Track track) {
  WorkshopData& d = m_s.record->GetWorkshopData();
  const auto up = [](int level) { return level < WorkshopData::kMaxLevel ? level + 1 : level; };
  switch (track) {
    case Track::Room:
      d.Level().SetValue(up(d.Level().Value()));
      return d.Level().Value();
    case Track::CashMachine:
      d.CashMachine.Level = up(d.CashMachine.Level);
      return d.CashMachine.Level;
    case Track::Workers:
      d.LevelCharacters().SetValue(up(d.LevelCharacters().Value()));
      return d.LevelCharacters().Value();
    case Track::Coefficient:
      break;
  }
  d.LevelCoefficient().SetValue(up(d.LevelCoefficient().Value()));
  return d.LevelCoefficient().Value();
}

// Returns null when the level has no character or there is no user; AfterGrant then pops a
// character already on screen instead.
std::shared_ptr<CharacterItem> WorkshopUpgrades::GrantCharacter() {
  const auto* level = m_s.workers->GetLevel(m_s.record->GetWorkshopData().LevelCharacters().Value());
  if (!level || !level->m_characterItem || !m_s.user) return nullptr;
  const CharacterGiftConfig& gift = *level->m_characterItem;
  // A fresh item: the gift's own object may already be the owned one, whose count a
  // second grant must raise rather than reset.
  auto item = std::make_shared<CharacterItem>(gift.m_id, 1);
  item->m_incomeValue = gift.characterItem->m_incomeValue;
  item->characterRare = gift.characterItem->characterRare;
  m_s.user->AddItem(item);
  // Read back because the user may keep an earlier object with this id instead of the new one;
  // AfterGrant later searches for the result by pointer.
  const auto owned = m_s.user->GetItem(gift.m_id);
  if (!owned) return nullptr;
  const auto equipped = m_s.user->GetEquippedItem<CharacterItem>();
  const std::string oldId = equipped ? equipped->Id() : std::string();
  // The hook takes the place of the direct equip below; its old id is empty when no character was
  // equipped.
  if (m_hooks.equip) {
    m_hooks.equip(oldId, owned->Id());
  } else {
    m_s.user->UnequipItem(oldId);
    m_s.user->EquipItem(owned->Id());
  }
  return std::dynamic_pointer_cast<CharacterItem>(owned);
}

void WorkshopUpgrades::SetRewardCoef() {
  const auto* entry = m_s.coefficient->At(m_s.record->GetWorkshopData().LevelCoefficient().Value());
  // Without an entry for the level, or without prefs, the stored value stays as it was.
  if (entry && m_s.prefs) m_s.prefs->SetFloat(kRewardCoefKey, entry->m_coefficient);
}

void WorkshopUpgrades::Send(const char* type, int coins, int level, bool byVideo) {
  if (!m_hooks.analytics) return;
  // The tracks share one event name and are told apart by upgrade_type. The video flag goes out as
  // text, not as a JSON boolean.
  m_hooks.analytics("upgrade_farm", {{"coins_minus", coins},
                                     {"upgrade_type", type},
                                     {"upgrade_level", level},
                                     {"upgrade_by_rv", byVideo ? "true" : "false"}});
}

void WorkshopUpgrades::AfterRaise(Track track, bool rewarded) {
  switch (track) {
    case Track::Room:
      if (m_hooks.roomLevelUp) m_hooks.roomLevelUp();
      // Offers are drawn again before checkPrise so that the refreshed panels show the new choice;
      // an upgrade paid in coins draws none here.
      if (rewarded && m_s.random) m_s.status->RandomRewardButton(*m_s.random);
      if (m_hooks.checkPrise) m_hooks.checkPrise();
      if (m_hooks.refitCamera) m_hooks.refitCamera();
      // The room leaves early because its camera refit comes after the price refresh; the other
      // tracks share the tail below.
      return;
    case Track::CashMachine:
      if (m_hooks.cashMachineLevelUp) m_hooks.cashMachineLevelUp();
      break;
    case Track::Workers:
      break;
    case Track::Coefficient:
      if (m_hooks.coefficientUp) m_hooks.coefficientUp();
      break;
  }
  if (rewarded && m_s.random) m_s.status->RandomRewardButton(*m_s.random);
  if (m_hooks.checkPrise) m_hooks.checkPrise();
}

void WorkshopUpgrades::Upgrade(Track track) {
  const TrackInfo info = Info(track);
  if (!info.atMax && info.cost >= 0) {
    if (track != Track::Coefficient && m_hooks.vibrate) m_hooks.vibrate();
    const auto coins = m_s.user ? m_s.user->GetItem("Coins") : nullptr;
    // Coins pay only when they cover the cost and the track carries no offer. With a cost of 300,
    // 300 coins are enough and 299 lead to the video request; an offered track goes to the video
    // however many coins there are.
    if (coins && coins->Value() >= info.cost && !info.offered) {
      int level = 0;
      std::shared_ptr<CharacterItem> granted;
      const bool stored = m_s.saver->Commit(
          [&] {
            coins->SetValue(Item::SaturatingSum(coins->Value(), -static_cast<double>(info.cost)));
            level = Raise(track);
            if (track == Track::Workers) granted = GrantCharacter();
            if (track == Track::Coefficient) SetRewardCoef();
          },
          "an upgrade");
      if (stored) {
        AfterRaise(track, false);
        if (track == Track::Workers) AfterGrant(granted);
        Send(info.type, info.cost, level, false);
      }
    } else if (m_hooks.requestVideo) {
      m_hooks.requestVideo(info.placement, [this, track] { Rewarded(track); });
    }
  }
  // Runs on every path, so the panels are also redrawn when the track was at its end or the commit
  // failed.
  if (m_hooks.checkPrise) m_hooks.checkPrise();
}

// Takes no coins and does not look at the offer; the caller must already know that the video was
// watched.
void WorkshopUpgrades::Rewarded(Track track) {
  // The video may end after the track reached its end another way: nothing left to give.
  if (Info(track).atMax) return;
  int level = 0;
  std::shared_ptr<CharacterItem> granted;
  const bool stored = m_s.saver->Commit(
      [&] {
        level = Raise(track);
        if (track == Track::Workers) granted = GrantCharacter();
        if (track == Track::Coefficient) SetRewardCoef();
      },
      "an upgrade");
  if (!stored) return;
  AfterRaise(track, true);
  if (track == Track::Workers) AfterGrant(granted);
  Send(Info(track).type, 0, level, true);
}

void WorkshopUpgrades::AfterGrant(const std::shared_ptr<CharacterItem>& granted) {
  if (!granted) {
    if (m_hooks.popCharacter) m_hooks.popCharacter();
    return;
  }
  if (!m_hooks.showCharacter || !m_s.user) return;
  const auto owned = m_s.user->GetItems<CharacterItem>();
  size_t position = 0;
  while (position < owned.size() && owned[position] != granted) ++position;
  // The delay grows by 0.2 s per place in the owned list, so the third character appears after 0.6
  // s.
  m_hooks.showCharacter(granted, 0.2F * static_cast<float>(position + 1));
}

}  // namespace game
