/*
 * Shows a message in a banner and hides it after a countdown. Awake saves the template's text as
 * the default, Initialize takes the message from the properties, and ShowNotification sets the
 * text and starts the CountDown routine. m_running and m_remaining link these steps: the routine
 * spends the remaining time, while a later notification only refills it.
 */
#include "game/app/ui/notification_panel_view.h"

#include "engine/core/world.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "game/app/ui/notification_panel_presenter.h"
#include "game/app/ui/notification_panel_properties.h"

namespace game {

DEFUSE_COMPONENT_TYPE(NotificationPanelView)

std::unique_ptr<IPresenter> NotificationPanelView::CreatePresenter(engine::Container& container) {
  return CreatePresenterOf<NotificationPanelPresenter>(container);
}

void NotificationPanelView::Awake() {
  // This has to be read before the first notification overwrites the text.
  if (engine::Text* text = messageText.get()) m_defaultText = text->text;
}

void NotificationPanelView::Initialize() {
  AbstractView::Initialize();
  // Properties of another type, such as the plain PanelProperties that ShowPanel supplies by
  // default, leave the banner as it is.
  if (auto notification = std::dynamic_pointer_cast<NotificationPanelProperties>(Properties())) {
    ShowNotification(notification->Message);
  }
}

void NotificationPanelView::Trigger(const char* name) {
  if (engine::Animator* a = animator.get()) a->SetTrigger(name);
}

void NotificationPanelView::ShowNotification(const std::string& text, std::optional<float> showTime) {
  object().SetActive(true);
  if (engine::Text* t = messageText.get()) t->text = text.empty() ? m_defaultText : text;
  if (auto* rect = GetComponent<engine::RectTransform>()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
  if (m_running) {
    // The running routine rereads m_remaining every frame, so refilling it is enough: with m_time
    // at 3, a message arriving after 2 seconds keeps the banner up until about 5. showTime is not
    // used on this path.
    m_remaining = m_time;
    return;
  }
  // A panel inside an inactive parent cannot count down; it waits to be shown again.
  if (!isActiveAndEnabled()) return;
  Trigger("reset");
  Trigger("show");
  // Set before the routine starts, because CountDown tests m_remaining before its first wait and
  // would go straight to "hide" on zero.
  m_remaining = showTime.value_or(m_time);
  m_running = true;
  m_countDown = StartRoutine(CountDown());
}

engine::Routine NotificationPanelView::CountDown() {
  while (m_remaining > 0.0F) {
    // Waiting comes before subtracting, so the frame that starts the banner is not charged to its
    // time.
    co_await engine::NextFrame{};
    m_remaining -= world().time().deltaTime;
  }
  m_remaining = 0.0F;
  m_running = false;
  Trigger("hide");
}

void NotificationPanelView::StopNotification() {
  StopRoutine(m_countDown);
  m_countDown = {};
  m_running = false;
  m_remaining = 0.0F;
}

void NotificationPanelView::HideNotification() {
  StopNotification();
  if (engine::Animator* a = animator.get()) a->ResetTrigger("show");
  Trigger("reset");
  object().SetActive(false);
}

void NotificationPanelView::OnDisable() {
  // Clearing m_running here makes the next ShowNotification start a new countdown instead of
  // taking the refill branch.
  StopNotification();
  Trigger("reset");
}

}  // namespace game
