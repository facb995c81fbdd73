#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine

namespace game {

/// The lose panel shown after a bomb explodes for good: replay the level or go back to the
/// menu. Both buttons report the failed level to analytics before raising their event.
///
/// The bonus-time offer of this panel needs the level controller's bonus-time rules; until
/// they exist its button stays hidden.
class ResultLoseUIManager : public engine::Component {
  DEFUSE_COMPONENT(ResultLoseUIManager)

 public:
  /// Sends an analytics event; by default to the live analytics object (nothing without
  /// one). Tests replace it to see what is sent.
  using EventSink = std::function<void(const std::string& name, const nlohmann::ordered_json& parameters)>;

  engine::Ref<engine::Button> m_ToReplayButton;
  engine::Ref<engine::Animator> m_ToReplayButtonAnimator;
  engine::Ref<engine::Button> m_ToMenuButton;
  engine::Ref<engine::Button> m_bonusTimeButton;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_ToReplayButton", &ResultLoseUIManager::m_ToReplayButton)("m_ToReplayButtonAnimator",
                                                                  &ResultLoseUIManager::m_ToReplayButtonAnimator)(
        "m_ToMenuButton", &ResultLoseUIManager::m_ToMenuButton)("m_bonusTimeButton",
                                                                &ResultLoseUIManager::m_bonusTimeButton);
  }

  engine::Event<> OnToReplayButtonClickedEvent;
  engine::Event<> OnToMenuButtonClickedEvent;
  EventSink sendEvent;

  /// `levelProgression` is the 0-based level that was lost.
  void Show(int levelProgression);
  void Hide();
  void HideButtons();
  [[nodiscard]] int levelProgression() const { return m_levelProgression; }

  void OnDestroy() override;

 private:
  void SendLevelFailed();

  int m_levelProgression = 0;
};

}  // namespace game
