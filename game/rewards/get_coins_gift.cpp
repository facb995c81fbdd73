#include "game/rewards/get_coins_gift.h"

#include "engine/core/check.h"
#include "game/app/profile/user.h"
#include "game/rewards/coins_gift_config.h"

namespace game {

DEFUSE_COMPONENT_TYPE(GetCoinsGift)

void GetCoinsGift::Apply(GiftConfig& config) {
  auto* coins = dynamic_cast<CoinsGiftConfig*>(&config);
  DEFUSE_CHECK(coins, "GetCoinsGift: {} is not a coins gift", config.ToString());
  DEFUSE_CHECK(m_user, "GetCoinsGift: no profile to credit {}", config.ToString());
  // A fresh profile may own no coins item yet; AddItem creates it in that case instead of
  // the credit being lost.
  m_user->AddItem(coins->GetGiftItem());
  Save();
}

void GetCoinsGift::Apply(GiftConfig& config, const std::string& /*placement*/) {
  Apply(config);
}

}  // namespace game
