#pragma once

#include "game/app/profile/character_item.h"
#include "game/rewards/gift_config.h"

namespace game {

/// A character. The config owns one CharacterItem and hands out that same object on every
/// call, stamped with the config's identifier and a count of one, so granting it twice
/// puts the same object in the profile rather than two copies.
class CharacterGiftConfig : public GiftConfig {
 public:
  CharacterGiftConfig() : characterItem(std::make_shared<CharacterItem>()) {}
  CharacterGiftConfig(std::string assetName, std::string id)
      : GiftConfig(std::move(assetName), std::move(id)), characterItem(std::make_shared<CharacterItem>()) {}

  [[nodiscard]] std::shared_ptr<IItem> GetGiftItem() override;

  std::shared_ptr<CharacterItem> characterItem;
};

}  // namespace game
