#pragma once

#include "game/rewards/gift_config.h"

namespace game {

/// An amount of coins. Whatever its identifier, the granted item is the profile's one
/// "Coins" balance.
class CoinsGiftConfig : public GiftConfig {
 public:
  CoinsGiftConfig() = default;
  CoinsGiftConfig(std::string assetName, std::string id, double value)
      : GiftConfig(std::move(assetName), std::move(id)), m_value(value) {}

  [[nodiscard]] std::shared_ptr<IItem> GetGiftItem() override;

  double m_value = 0;
};

}  // namespace game
