#pragma once

#include <memory>
#include <string>

#include "game/app/profile/i_item.h"

namespace game {

/// One reward: an amount of coins, an amount of keys or a character. A config has two
/// names that must not be confused: `name` is the asset's own name, which catalogue
/// lookups by name compare ("coins_25", "character_13"), while `m_id` is the gift's
/// identifier, which icon and model lookups compare.
class GiftConfig {
 public:
  GiftConfig() = default;
  GiftConfig(std::string assetName, std::string id) : name(std::move(assetName)), m_id(std::move(id)) {}
  GiftConfig(const GiftConfig&) = delete;
  GiftConfig& operator=(const GiftConfig&) = delete;
  virtual ~GiftConfig() = default;

  /// The profile item this gift grants.
  [[nodiscard]] virtual std::shared_ptr<IItem> GetGiftItem() = 0;
  [[nodiscard]] std::string ToString() const { return "[GiftConfig m_id = " + m_id + "]"; }

  std::string name;
  std::string m_id;
};

}  // namespace game
