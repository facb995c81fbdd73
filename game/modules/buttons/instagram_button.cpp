#include "game/modules/buttons/instagram_button.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "game/app/ui/abstract_view.h"
#include "game/app/ui/ui_manager.h"
#include "game/modules/base/i_module_host.h"
#include "game/modules/buttons/follow_instagram_panel_properties.h"
#include "game/services/analytics/ombrix_ads_analytics.h"

namespace game {

DEFUSE_COMPONENT_TYPE(InstagramButton)

void InstagramButton::Inject(engine::Container& container) {
  m_container = &container;
  if (auto* prefs = container.TryResolve<engine::PlayerPrefs>()) m_prefs = prefs;
}

void InstagramButton::Awake() {
  ModuleClass::Awake();
  moduleType = ModuleType::InstagramButton;
  if (engine::Object* active = m_activeState.get()) active->SetActive(true);
  if (engine::Object* inactive = m_inactiveState.get()) inactive->SetActive(false);
  SetInteractionArray({&object()});
}

void InstagramButton::OnDestroy() {
  // A bomb removed while the panel is open must not leave the input held.
  ReleaseInput();
}

UIManager* InstagramButton::Manager() const {
  if (m_uiManager) return m_uiManager;
  // The game scene's manager binds itself when it is injected, possibly after this button.
  if (m_container) {
    if (auto* manager = m_container->TryResolve<UIManager>()) return manager;
  }
  return world().FindObjectOfType<UIManager>();
}

void InstagramButton::Interact(engine::Object& hit) {
  ModuleClass::Interact(hit);
  if (m_panelOpen) return;
  if (IModuleHost* h = host()) h->PlayButtonSound();
  if (engine::Object* inactive = m_inactiveState.get()) inactive->SetActive(true);
  if (engine::Object* active = m_activeState.get()) active->SetActive(false);

  UIManager* manager = Manager();
  if (manager) {
    // The callbacks may outlive this button (the panel stays while the bomb goes away).
    engine::Ref<InstagramButton> self(this);
    auto properties = std::make_shared<FollowInstagramPanelProperties>(
        [self] {
          if (InstagramButton* b = self.get()) b->CloseInstagramPanel(false);
        },
        [self] {
          if (InstagramButton* b = self.get()) b->CloseInstagramPanel(true);
        });
    manager->ShowPanel(kPanelId, properties);
  }
  if (!manager || !manager->FindView(kPanelId)) {
    // Nothing to wait for: holding the input now would freeze the bomb for good.
    engine::log::Warning("InstagramButton: the panel \"{0}\" cannot be shown; the button completes at once", kPanelId);
    CompletedModule();
    return;
  }

  m_panelOpen = true;
  const int viewCount = ViewCount() + 1;
  if (m_prefs) m_prefs->SetInt(kViewCountKey, viewCount);
  HoldModule(true);
  SendPanelEvent("offer_instagram_follow_show", viewCount);
}

SolveHint InstagramButton::GetSolveHint() const {
  SolveHint hint = ModuleClass::GetSolveHint();
  if (!m_panelOpen || hint.steps.empty()) return hint;
  // The open panel answers the module whichever way the player leaves it; closing is one tap.
  const UIManager* manager = Manager();
  const AbstractView* panel = manager ? manager->FindView(kPanelId) : nullptr;
  const engine::Button* close = panel ? panel->closeButton.get() : nullptr;
  if (!close) return {};
  hint.steps.front().target = close->object().Path();
  return hint;
}

void InstagramButton::CloseInstagramPanel(bool isFollow) {
  if (!m_panelOpen) return;  // one answer per opening
  SendPanelEvent(isFollow ? "offer_instagram_follow_done" : "offer_instagram_follow_skip", ViewCount());
  ReleaseInput();
  CompletedModule();
}

void InstagramButton::ReleaseInput() {
  // The input is held exactly while the panel is open.
  if (!m_panelOpen) return;
  m_panelOpen = false;
  HoldModule(false);
}

int InstagramButton::ViewCount() const {
  return m_prefs ? static_cast<int>(m_prefs->GetInt(kViewCountKey, 0)) : 0;
}

void InstagramButton::SendPanelEvent(const char* eventName, int viewCount) const {
  OmbrixAdsAnalytics* analytics = OmbrixAdsAnalytics::Instance();
  if (!analytics) return;
  AnalyticsParameters parameters;
  parameters["impression_number"] = viewCount;
  parameters["placement"] = "level";
  analytics->CustomEvent(eventName, parameters, AnalyticsType::AppMetrica);
}

}  // namespace game
