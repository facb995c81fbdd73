#pragma once

#include "game/modules/crates/change_module_rules_base.h"

namespace engine {
class Container;
class PlayerPrefs;
}  // namespace engine

namespace game {

class FollowSocialsConfig;

/// The social rule: the module turns into the social-follow button (its variant) for a
/// player who has not followed yet ("instagram_view" is 0) once the overall progress
/// ("PlayerOverallProgress") reaches FollowSocialsConfig::FollowInstagramLevel − 1, and only
/// while content switched the rule on (`m_canChange`).
///
/// Stored values read (integers): "instagram_view", 0 not followed (also when absent), 1
/// followed; "PlayerOverallProgress", 0 and above. A value outside those ranges is logged;
/// any "instagram_view" above 0 counts as followed, and a negative progress as none.
class ChangeModuleRulesInstagram : public ChangeModuleRulesBase {
  DEFUSE_COMPONENT(ChangeModuleRulesInstagram)

 public:
  static constexpr const char* kFollowedKey = "instagram_view";
  static constexpr const char* kProgressKey = "PlayerOverallProgress";

  template <typename T>
  static void DescribeFields(T& t) {
    ChangeModuleRulesBase::DescribeFields(t);
  }

  void Inject(engine::Container& container) override;
  /// Services, for rules set up by hand (tests, tools).
  void SetServices(engine::PlayerPrefs* prefs, const FollowSocialsConfig* config) {
    m_prefs = prefs;
    m_config = config;
  }

  [[nodiscard]] bool CanChange() const override;

 private:
  engine::PlayerPrefs* m_prefs = nullptr;
  const FollowSocialsConfig* m_config = nullptr;
};

}  // namespace game
