/*
 * Drives the panel shown after a lost level. Inject collects the services, Show wires the three
 * buttons to this component, and taps on them end either in an event for the owning screen or in a
 * bonus-time grant. Every analytics report goes through Send, which prefers the replaceable sink.
 * A bonus tap is reported first and then leads to nothing, to an immediate grant or to a rewarded
 * video whose reward callback grants later. The grant itself changes the profile, announces it and
 * saves.
 */
#include "game/screens/result/result_lose_ui_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/di/container.h"
#include "engine/ui/button.h"
#include "game/app/profile/user.h"
#include "game/app/ui/notification_panel_view.h"
#include "game/app/ui/ui_manager.h"
#include "game/levels/config/config.h"
#include "game/levels/controller/i_level_session.h"
#include "game/services/ads/ombrix_ads_manager_proxy.h"
#include "game/services/analytics/ombrix_ads_analytics.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ResultLoseUIManager)

void ResultLoseUIManager::Inject(engine::Container& container) {
  // The profile and the save command are optional, so both may stay null, and the bonus-time path
  // checks for them.
  m_user = container.Optional<User>();
  if (auto* factory = container.Optional<SaveUserCommand::Factory>()) m_saveUser = factory->Create();
  m_analytics = container.Lookup<OmbrixAdsAnalytics>();
  m_ui = container.Lookup<UIManager>();
  m_session = container.Lookup<ILevelSession>();
}

void ResultLoseUIManager::Show(int levelProgression) {
  m_levelProgression = levelProgression;
  object().SetActive(true);
  if (engine::Button* replay = m_ToReplayButton.get()) {
    replay->object().SetActive(true);
    // AddUnique keeps one handler per owner, so showing the panel again does not report a tap
    // twice. The failure is sent before the event is raised, ahead of whatever the listeners do
    // with the level.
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
    menu->onClick.AddUnique(this, [this] {
      SendLevelFailed();
      OnToMenuButtonClickedEvent.Invoke();
    });
  }
  if (engine::Button* bonus = m_bonusTimeButton.get()) {
    bonus->object().SetActive(true);
    bonus->onClick.AddUnique(this, [this] { OnBonusTimeClicked(); });
  }
  if (engine::Animator* animator = m_bonusTimeButtonAnimator.get()) {
    const ILevelSession* manager = GameManager();
    // Without a level controller the badge is switched off, but the button itself stays clickable.
    animator->SetBool("show_logo", manager && manager->IsCanShowBonusTimeRv());
  }
}

// Only the bonus handler is dropped here. The replay and menu handlers stay until OnDestroy.
void ResultLoseUIManager::Hide() {
  if (engine::Button* bonus = m_bonusTimeButton.get()) bonus->onClick.RemoveOwner(this);
  object().SetActive(false);
}

void ResultLoseUIManager::HideButtons() {
  if (engine::Button* replay = m_ToReplayButton.get()) replay->object().SetActive(false);
  if (engine::Button* menu = m_ToMenuButton.get()) menu->object().SetActive(false);
}

void ResultLoseUIManager::OnDestroy() {
  if (engine::Button* replay = m_ToReplayButton.get()) replay->onClick.RemoveOwner(this);
  if (engine::Button* menu = m_ToMenuButton.get()) menu->onClick.RemoveOwner(this);
  if (engine::Button* bonus = m_bonusTimeButton.get()) bonus->onClick.RemoveOwner(this);
}

std::string ResultLoseUIManager::NotificationText(const std::string& key) {
  if (key == kBonusTimeReceivedKey) return "Bonus time received!";
  return key;
}

const ILevelSession* ResultLoseUIManager::GameManager() const {
  // A set m_gameManager wins even when its object has no ILevelSession: the result is then null
  // and the live session is not tried.
  if (engine::Object* holder = m_gameManager.get()) return holder->GetComponent<ILevelSession>();
  return m_session.get();
}

void ResultLoseUIManager::SendLevelFailed() {
  // Stages are counted from 1 in analytics; the common "stage_number" parameter replaces
  // this one when the event is sent through the analytics object.
  Send("level_failed", {{"stage_number", m_levelProgression + 1}, {"fail_type", "timeout"}});
}

void ResultLoseUIManager::Send(const std::string& name, const nlohmann::ordered_json& parameters) {
  if (sendEvent) {
    sendEvent(name, parameters);
  } else if (OmbrixAdsAnalytics* analytics = m_analytics.get()) {
    analytics->CustomEvent(name, parameters);
  }
}

void ResultLoseUIManager::OnBonusTimeClicked() {
  // Both flags are read before anything is granted, so the event describes the profile as the tap
  // found it. "free" only says that no period was received before, so it can be true while a
  // period is running.
  const bool firstReceived = m_user && m_user->GetUserModel().FirstBonusTimeReceived;
  const bool active = m_user && m_user->GetUserModel().GetIsBonusTimeActive();
  Send("additional_time_button_tap",
       {{"placement", "replay_screen"}, {"free", !firstReceived}, {"state", active ? "inactive" : "active"}});
  // A running period is not extended: the tap is only counted.
  if (active) return;
  // This check also covers GrantBonusTime, which uses m_user without testing it.
  if (!m_user) {
    engine::log::Warning("ResultLoseUIManager: no profile; bonus time cannot be granted");
    return;
  }
  if (!firstReceived) {
    GrantBonusTime();
    return;
  }
  // The video may end after this panel is gone; its reward then has nowhere to go.
  const std::weak_ptr<char> alive = Life().Watch();
  OmbrixAdsManagerProxy::TryShowRewardedVideo(
      nullptr, nullptr,
      [this, alive] {
        if (!alive.expired()) GrantBonusTime();
      },
      nullptr, kBonusTimePlacement);
}

void ResultLoseUIManager::GrantBonusTime() {
  const ILevelSession* manager = GameManager();
  const Config* config = manager ? manager->config() : nullptr;
  // Without a level configuration the period takes the configuration's defaults.
  const Config defaults;
  // `defaults` is a local that the reference may bind to, so it has to live until the tuning has
  // been read.
  const Config& tuning = config ? *config : defaults;
  m_user->GetUserModel().SetBonusTime(tuning.BonusTimePercent(), static_cast<float>(tuning.BonusTimeDurationSeconds()));
  ShowNotification(NotificationText(kBonusTimeReceivedKey));
  if (m_saveUser) {
    m_saveUser->Execute();
  } else {
    engine::log::Warning("ResultLoseUIManager: no save command; the bonus time is kept until the next save");
  }
}

void ResultLoseUIManager::ShowNotification(const std::string& text) {
  UIManager* ui = m_ui.get();
  if (!ui) return;
  ui->ShowPanel(NotificationPanelView::kViewId);
  // The view is looked up after ShowPanel and may still be missing or of another type; the text is
  // then dropped, while the grant stands.
  if (auto* view = dynamic_cast<NotificationPanelView*>(ui->FindView(NotificationPanelView::kViewId))) {
    view->ShowNotification(text);
  }
}

}  // namespace game
