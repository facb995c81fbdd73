#pragma once

#include "engine/di/container.h"
#include "game/rewards/get_gift.h"

namespace game {

class OmbrixAdsAnalytics;

/// Grants a character gift: the character joins the profile and replaces the equipped
/// one, then the profile is saved.
class GetCharacterGift : public GetGift {
  DEFUSE_COMPONENT(GetCharacterGift)

 public:
  template <typename T>
  static void DescribeFields(T& /*t*/) {}

  void Inject(engine::Container& container) override;
  void Apply(GiftConfig& config) override;
  /// Reports "character_buy" with the character and the placement, then grants.
  void Apply(GiftConfig& config, const std::string& placement) override;

 private:
  engine::ServiceRef<OmbrixAdsAnalytics> m_analytics;
};

}  // namespace game
