/*
 * Builds a new currency item from the configured amount each call.
 */
#include "game/rewards/coins_gift_config.h"

#include "game/app/profile/coins_currency.h"

namespace game {

std::shared_ptr<IItem> CoinsGiftConfig::GetGiftItem() {
  return std::make_shared<CoinsCurrency>(m_value);
}

}  // namespace game
