/*
 * Builds a new KeysCurrency worth m_value on each call, under the config's identifier.
 */
#include "game/rewards/key_gift_config.h"

#include "game/app/profile/keys_currency.h"

namespace game {

std::shared_ptr<IItem> KeyGiftConfig::GetGiftItem() {
  auto item = std::make_shared<KeysCurrency>(m_value);
  item->SetId(m_id);
  return item;
}

}  // namespace game
