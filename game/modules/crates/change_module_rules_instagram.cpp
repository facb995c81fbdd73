/*
 * Combines two stored integers, a configured level and the content switch into one yes or no for
 * the module's variant; the store and the config may each be null, and defaults then take their
 * place.
 */
#include "game/modules/crates/change_module_rules_instagram.h"

#include "engine/core/log.h"
#include "engine/di/container.h"
#include "engine/storage/player_prefs.h"
#include "game/levels/config/follow_socials_config.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ChangeModuleRulesBase)
DEFUSE_COMPONENT_TYPE(ChangeModuleRulesInstagram)

void ChangeModuleRulesInstagram::Inject(engine::Container& container) {
  m_prefs = container.Optional<engine::PlayerPrefs>();
  m_config = container.Optional<FollowSocialsConfig>();
}

bool ChangeModuleRulesInstagram::CanChange() const {
  const int64_t followed = m_prefs ? m_prefs->GetInt(kFollowedKey, 0) : 0;
  if (followed < 0 || followed > 1) {
    engine::log::Warning("ChangeModuleRulesInstagram: stored \"{}\" is {}, expected 0 or 1", kFollowedKey, followed);
  }
  if (followed > 0) return false;
  const int64_t progress = m_prefs ? m_prefs->GetInt(kProgressKey, 0) : 0;
  if (progress < 0) {
    engine::log::Warning("ChangeModuleRulesInstagram: stored \"{}\" is {}, expected 0 or more", kProgressKey, progress);
  }
  const int level = m_config ? m_config->FollowInstagramLevel : FollowSocialsConfig::kDefaultFollowInstagramLevel;
  // With a level of 12 the threshold is 11, so progress 10 gives false and 11 gives `m_canChange`;
  // subtracting in 64 bits cannot overflow.
  return progress >= static_cast<int64_t>(level) - 1 && m_canChange;
}

}  // namespace game
