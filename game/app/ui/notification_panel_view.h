#pragma once

#include <optional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/ui/text.h"
#include "game/app/ui/panel_view.h"

namespace game {

/// The banner ("NotificationPanel"): shows a message for m_time seconds. The text it
/// carries in its template is its default message, shown when a notification brings an
/// empty one. The banner's look is driven through `animator` triggers "reset", "show" and
/// "hide".
///
/// A notification that arrives while one is showing replaces the text and restarts the
/// display time at m_time; the banner does not play its entrance again.
class NotificationPanelView : public PanelView {
  DEFUSE_COMPONENT(NotificationPanelView)

 public:
  static constexpr const char* kViewId = "NotificationPanel";

  /// Seconds a notification stays.
  float m_time = 3.0F;
  engine::Ref<engine::Text> messageText;
  engine::Ref<engine::Animator> animator;

  template <typename T>
  static void DescribeFields(T& t) {
    PanelView::DescribeFields(t);
    t("m_time", &NotificationPanelView::m_time)("messageText", &NotificationPanelView::messageText)(
        "animator", &NotificationPanelView::animator);
  }

  NotificationPanelView() { viewId = kViewId; }

  /// Opened with NotificationPanelProperties, shows their Message.
  void Initialize() override;

  void ShowNotification(const std::string& text, std::optional<float> showTime = std::nullopt);
  void HideNotification();

  [[nodiscard]] bool IsShowing() const { return m_running; }
  [[nodiscard]] float RemainingTime() const { return m_remaining; }
  [[nodiscard]] const std::string& DefaultText() const { return m_defaultText; }

  void Awake() override;
  void OnDisable() override;

 protected:
  std::unique_ptr<IPresenter> CreatePresenter(engine::Container& container) override;

 private:
  engine::Routine CountDown();
  void StopNotification();
  void Trigger(const char* name);

  std::string m_defaultText;
  engine::RoutineHandle m_countDown;
  float m_remaining = 0.0F;
  bool m_running = false;
};

}  // namespace game
