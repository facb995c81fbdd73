#pragma once

#include "game/rewards/get_gift.h"

namespace game {

/// Grants a coins gift: credits its amount to the profile's coins and saves.
class GetCoinsGift : public GetGift {
  DEFUSE_COMPONENT(GetCoinsGift)

 public:
  template <typename T>
  static void DescribeFields(T& /*t*/) {}

  /// `config` must be a CoinsGiftConfig; any other gift is refused with an error.
  void Apply(GiftConfig& config) override;
  /// The placement plays no part in a coins grant.
  void Apply(GiftConfig& config, const std::string& placement) override;
};

}  // namespace game
