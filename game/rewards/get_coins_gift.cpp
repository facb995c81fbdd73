#include "game/rewards/get_coins_gift.h"

#include "engine/core/log.h"
#include "game/app/profile/user.h"
#include "game/rewards/coins_gift_config.h"

namespace game {

DEFUSE_COMPONENT_TYPE(GetCoinsGift)

void GetCoinsGift::Apply(GiftConfig& config) {
  auto* coins = dynamic_cast<CoinsGiftConfig*>(&config);
  if (!coins) {
    engine::log::Error("GetCoinsGift: {} is not a coins gift", config.ToString());
    return;
  }
  if (!m_user) {
    engine::log::Error("GetCoinsGift: no profile to credit {}", config.ToString());
    return;
  }
  // A fresh profile may own no coins item yet; AddItem creates it in that case instead of
  // the credit being lost.
  m_user->AddItem(coins->GetGiftItem());
  Save();
}

void GetCoinsGift::Apply(GiftConfig& config, const std::string& /*placement*/) {
  Apply(config);
}

}  // namespace game
