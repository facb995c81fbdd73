#include "game/modules/buttons/follow_instagram_panel_presenter.h"

#include "engine/ui/button.h"
#include "game/modules/buttons/follow_instagram_panel_properties.h"
#include "game/modules/buttons/follow_instagram_panel_view.h"

namespace game {

FollowInstagramPanelPresenter::~FollowInstagramPanelPresenter() {
  Unwire();
}

void FollowInstagramPanelPresenter::Init(IView& view) {
  // A panel shown again while open answers the earlier opening first: as closed.
  Answer(false);
  Unwire();
  m_view = dynamic_cast<FollowInstagramPanelView*>(&view);
  if (!m_view) return;
  if (auto properties = std::dynamic_pointer_cast<FollowInstagramPanelProperties>(m_view->Properties())) {
    m_onClose = properties->OnCloseAction;
    m_onFollow = properties->OnFollowction;
  }
  m_view->SubscribeClose(this, [this](IView&) { Close(); });
  m_followButton = m_view->followButton;
  if (engine::Button* button = m_followButton.get()) m_followToken = button->AddListener([this] { Follow(); });
}

void FollowInstagramPanelPresenter::Destroy() {
  Answer(false);
  Unwire();
}

void FollowInstagramPanelPresenter::Follow() {
  Answer(true);
  // Closing goes through the view's own close event, so that whoever manages the view
  // removes it the usual way; the choice has been answered already.
  if (m_view) m_view->CloseEvent.Invoke(*m_view);
}

void FollowInstagramPanelPresenter::Close() {
  Answer(false);
}

void FollowInstagramPanelPresenter::Answer(bool follow) {
  std::function<void()> callback = follow ? m_onFollow : m_onClose;
  m_onClose = nullptr;
  m_onFollow = nullptr;
  if (callback) callback();
}

void FollowInstagramPanelPresenter::Unwire() {
  if (engine::Button* button = m_followButton.get(); button && m_followToken) button->RemoveListener(m_followToken);
  m_followButton.Reset();
  m_followToken = 0;
  if (m_view) m_view->UnsubscribeClose(this);
  m_view = nullptr;
}

}  // namespace game
