/*
 * Connects a panel's shop button to the shop window. Init registers one click listener and keeps
 * its token, Destroy removes it, and a click looks up the manager and asks it for the window.
 */
#include "game/app/ui/buttons_panel_presenter.h"

#include "engine/core/log.h"
#include "engine/di/container.h"
#include "game/app/ui/buttons_panel_view.h"
#include "game/app/ui/ui_manager.h"

namespace game {

void ButtonsPanelPresenter::Init(IView& view) {
  Destroy();  // a panel shown again is wired once
  auto* panel = dynamic_cast<ButtonsPanelView*>(&view);
  if (!panel || !panel->ShopButton) return;
  m_shopButton = panel->ShopButton;
  m_shopToken = m_shopButton->AddListener([this] { OpenShop(); });
}

void ButtonsPanelPresenter::Destroy() {
  // Also reached before the first Init, when the token is 0 and there is nothing to remove.
  if (engine::Button* button = m_shopButton.get(); button && m_shopToken) button->RemoveListener(m_shopToken);
  m_shopButton.Reset();
  m_shopToken = 0;
}

void ButtonsPanelPresenter::OpenShop() {
  auto* manager = m_container->TryResolve<UIManager>();
  if (!manager) {
    engine::log::Error("ButtonsPanelPresenter: no UIManager is bound; the shop does not open.");
    return;
  }
  manager->ShowWindow(kShopWindowId);
}

}  // namespace game
