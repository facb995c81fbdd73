#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/di/container.h"
#include "game/app/profile/save_user_command.h"

namespace engine {
class Animator;
class Button;
class Object;
}  // namespace engine

namespace game {

class ILevelSession;
class OmbrixAdsAnalytics;
class UIManager;
class User;

/// The lose panel shown after a bomb explodes for good: replay the level, go back to the
/// menu, or take bonus time for the next tries. Replay and menu report the failed level to
/// analytics before raising their event.
///
/// Bonus time stretches every countdown for a while. The first period is a gift; every
/// later one costs a rewarded video. While a period runs the button stays on screen but
/// only reports the tap. A granted period is announced on the notification panel and the
/// profile is saved at once.
class ResultLoseUIManager : public engine::Component {
  DEFUSE_COMPONENT(ResultLoseUIManager)

 public:
  /// Sends an analytics event; by default to the live analytics object (nothing without
  /// one). Tests replace it to see what is sent.
  using EventSink = std::function<void(const std::string& name, const nlohmann::ordered_json& parameters)>;

  /// The rewarded-video placement of a paid bonus-time period.
  static constexpr const char* kBonusTimePlacement = "additional_time";
  /// The text key of the notification shown when a period is granted.
  static constexpr const char* kBonusTimeReceivedKey = "received_bonus_time_notification";

  engine::Ref<engine::Button> m_ToReplayButton;
  engine::Ref<engine::Animator> m_ToReplayButtonAnimator;
  engine::Ref<engine::Button> m_ToMenuButton;
  engine::Ref<engine::Button> m_bonusTimeButton;
  /// Its bool "show_logo" marks the offer as open (the video badge on the button).
  engine::Ref<engine::Animator> m_bonusTimeButtonAnimator;
  /// The object holding the level controller; when unset, the live controller is used.
  engine::Ref<engine::Object> m_gameManager;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_ToReplayButton", &ResultLoseUIManager::m_ToReplayButton)("m_ToReplayButtonAnimator",
                                                                  &ResultLoseUIManager::m_ToReplayButtonAnimator)(
        "m_ToMenuButton", &ResultLoseUIManager::m_ToMenuButton)(
        "m_bonusTimeButton", &ResultLoseUIManager::m_bonusTimeButton)("m_bonusTimeButtonAnimator",
                                                                      &ResultLoseUIManager::m_bonusTimeButtonAnimator)(
        "m_gameManager", &ResultLoseUIManager::m_gameManager);
  }

  engine::Event<> OnToReplayButtonClickedEvent;
  engine::Event<> OnToMenuButtonClickedEvent;
  EventSink sendEvent;

  /// `levelProgression` is the 0-based level that was lost.
  void Show(int levelProgression);
  void Hide();
  void HideButtons();
  [[nodiscard]] int levelProgression() const { return m_levelProgression; }

  /// The English text shown for a notification key of this panel.
  [[nodiscard]] static std::string NotificationText(const std::string& key);

  void Inject(engine::Container& container) override;
  void OnDestroy() override;

 private:
  [[nodiscard]] const ILevelSession* GameManager() const;
  void SendLevelFailed();
  void Send(const std::string& name, const nlohmann::ordered_json& parameters);
  void OnBonusTimeClicked();
  void GrantBonusTime();
  void ShowNotification(const std::string& text);

  int m_levelProgression = 0;
  User* m_user = nullptr;
  std::shared_ptr<SaveUserCommand> m_saveUser;
  engine::ServiceRef<OmbrixAdsAnalytics> m_analytics;
  // The scene's window manager binds itself when it is injected, which may be after this panel.
  engine::ServiceRef<UIManager> m_ui;
  /// The running level: the bonus-time gate and the tuning.
  engine::ServiceRef<ILevelSession> m_session;
};

}  // namespace game
