#include "game/screens/result/result_lose_ui_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "game/services/analytics/ombrix_ads_analytics.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ResultLoseUIManager)

void ResultLoseUIManager::Show(int levelProgression) {
  m_levelProgression = levelProgression;
  object().SetActive(true);
  if (engine::Button* replay = m_ToReplayButton.get()) {
    replay->object().SetActive(true);
    replay->onClick.RemoveOwner(this);
    replay->onClick.AddUnique(this, [this] {
      SendLevelFailed();
      OnToReplayButtonClickedEvent.Invoke();
    });
  }
  if (engine::Animator* animator = m_ToReplayButtonAnimator.get()) {
    animator->SetBool("active", true);
    animator->SetBool("can_idle", true);
  }
  if (engine::Button* menu = m_ToMenuButton.get()) {
    menu->object().SetActive(true);
    menu->onClick.RemoveOwner(this);
    menu->onClick.AddUnique(this, [this] {
      SendLevelFailed();
      OnToMenuButtonClickedEvent.Invoke();
    });
  }
  if (engine::Button* bonus = m_bonusTimeButton.get()) bonus->object().SetActive(false);
}

void ResultLoseUIManager::Hide() {
  object().SetActive(false);
}

void ResultLoseUIManager::HideButtons() {
  if (engine::Button* replay = m_ToReplayButton.get()) replay->object().SetActive(false);
  if (engine::Button* menu = m_ToMenuButton.get()) menu->object().SetActive(false);
}

void ResultLoseUIManager::OnDestroy() {
  if (engine::Button* replay = m_ToReplayButton.get()) replay->onClick.RemoveOwner(this);
  if (engine::Button* menu = m_ToMenuButton.get()) menu->onClick.RemoveOwner(this);
}

void ResultLoseUIManager::SendLevelFailed() {
  // Stages are counted from 1 in analytics; the common "stage_number" parameter replaces
  // this one when the event is sent through the analytics object.
  const nlohmann::ordered_json parameters = {{"stage_number", m_levelProgression + 1}, {"fail_type", "timeout"}};
  if (sendEvent) {
    sendEvent("level_failed", parameters);
  } else if (OmbrixAdsAnalytics* analytics = OmbrixAdsAnalytics::Instance()) {
    analytics->CustomEvent("level_failed", parameters);
  }
}

}  // namespace game
