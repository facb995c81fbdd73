/*
 * Grants a character along one shared path: the overload with a placement reports the event first
 * and then calls the plain overload, which changes the profile and saves it once.
 */
#include "game/rewards/get_character_gift.h"

#include "engine/core/check.h"
#include "game/app/profile/character_item.h"
#include "game/app/profile/user.h"
#include "game/rewards/gift_config.h"
#include "game/services/analytics/ombrix_ads_analytics.h"

namespace game {

DEFUSE_COMPONENT_TYPE(GetCharacterGift)

void GetCharacterGift::Inject(engine::Container& container) {
  GetGift::Inject(container);
  m_analytics = container.Lookup<OmbrixAdsAnalytics>();
}

void GetCharacterGift::Apply(GiftConfig& config) {
  DEFUSE_CHECK(m_user, "GetCharacterGift: no profile to grant {}", config.ToString());
  m_user->AddItem(config.GetGiftItem());
  // Only one character is worn at a time: the granted one replaces whatever was equipped.
  if (auto equipped = m_user->GetEquippedItem<CharacterItem>()) m_user->UnequipItem(equipped);
  // Equips by `m_id`, so the item must already have joined the profile above. Save comes last so
  // that one write holds both the new item and the change of equipment.
  m_user->EquipItem(config.m_id);
  Save();
}

void GetCharacterGift::Apply(GiftConfig& config, const std::string& placement) {
  // Reporting is optional: without an analytics service the character is still granted.
  if (OmbrixAdsAnalytics* analytics = m_analytics.get()) {
    AnalyticsParameters parameters;
    parameters["character_id"] = config.m_id;
    parameters["placement"] = placement;
    analytics->CustomEvent("character_buy", parameters, AnalyticsType::AppMetrica);
  }
  Apply(config);
}

}  // namespace game
