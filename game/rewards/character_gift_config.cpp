/*
 * Stamps the shared item again on each call, resetting its count.
 */
#include "game/rewards/character_gift_config.h"

namespace game {

std::shared_ptr<IItem> CharacterGiftConfig::GetGiftItem() {
  characterItem->SetId(m_id);
  characterItem->SetValue(1);
  return characterItem;
}

}  // namespace game
