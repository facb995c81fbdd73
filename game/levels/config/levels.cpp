/*
 * Searches the two bomb lists by number and builds template paths from a number.
 */
#include "game/levels/config/levels.h"

#include "engine/content/asset_registry.h"

namespace game {

DEFUSE_ASSET_TYPE(Levels)

std::string Levels::GeneralBombPath(int number) {
  return "bombs/general/bomb_" + std::to_string(number);
}

std::string Levels::GiftBombPath(int number) {
  return "bombs/gifts/bomb_gift_" + std::to_string(number);
}

const Levels::LevelItem* Levels::Find(int number) const {
  for (const auto* list : {&GeneralLevels, &GiftLevels}) {
    for (const LevelItem& item : *list) {
      // The pointer goes into one of the vectors, so changing that list can leave it dangling.
      if (item.m_id == number) return &item;
    }
  }
  return nullptr;
}

std::string Levels::BombPath(int number) const {
  const LevelItem* item = Find(number);
  return item && item->IsGift() ? GiftBombPath(number) : GeneralBombPath(number);
}

// Goes by the number alone, unlike BombPath: for an unlisted 1003 this gives the gift path and
// BombPath the ordinary one.
std::string Levels::PackageBombPath(int number) {
  return number >= kFirstGiftId ? GiftBombPath(number) : GeneralBombPath(number);
}

std::vector<Levels::LevelItem> Levels::AllBombs() const {
  std::vector<LevelItem> all = GeneralLevels;
  all.insert(all.end(), GiftLevels.begin(), GiftLevels.end());
  return all;
}

}  // namespace game
