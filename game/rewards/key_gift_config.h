#pragma once

#include <cstdint>

#include "game/rewards/gift_config.h"

namespace game {

/// An amount of chest keys. No grant handler applies it: keys reach the profile through
/// the key and chest flows, which only read the item it describes.
class KeyGiftConfig : public GiftConfig {
 public:
  KeyGiftConfig() = default;
  KeyGiftConfig(std::string assetName, std::string id, int32_t value)
      : GiftConfig(std::move(assetName), std::move(id)), m_value(value) {}

  [[nodiscard]] std::shared_ptr<IItem> GetGiftItem() override;

  int32_t m_value = 0;
};

}  // namespace game
