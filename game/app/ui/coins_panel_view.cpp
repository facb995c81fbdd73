/*
 * Writes the balance text, restarts the coin particles and runs the timed coins bar. A request
 * announces the bar only while no hide timer runs and the bar is not forced, so m_hideTimer
 * doubles as the sign that the bar is already out. OnDisable clears the timer and the forced flag,
 * so a reactivated view starts afresh.
 */
#include "game/app/ui/coins_panel_view.h"

#include "engine/ui/text.h"
#include "game/app/ui/coins_panel_presenter.h"

namespace game {

DEFUSE_COMPONENT_TYPE(CoinsPanelView)

std::unique_ptr<IPresenter> CoinsPanelView::CreatePresenter(engine::Container& container) {
  return CreatePresenterOf<CoinsPanelPresenter>(container);
}

void CoinsPanelView::SetBalanceText(const std::string& text) {
  for (engine::Text* t : GetComponentsInChildren<engine::Text>(true)) t->text = text;
}

void CoinsPanelView::PlayCoinParticles() {
  engine::ParticleSystem* particles = coinParticles.get();
  if (!particles) return;
  particles->Stop();
  particles->Clear();
  particles->Play();
}

void CoinsPanelView::Trigger(const char* name) {
  if (engine::Animator* animator = coinsBarAnimator.get()) animator->SetTrigger(name);
}

void CoinsPanelView::ShowCoinsBar() {
  if (!m_hideTimer.running() && !m_forced) {
    Trigger("reset");
    Trigger("show");
    OnShowCoinsBarEvent.Invoke(true);
  }
  // Each request restarts the full wait: with requests at 0 and 3 s the bar hides at 8 s.
  StopRoutine(m_hideTimer);
  // An inactive view runs no routines; its bar shows again on the next request.
  if (isActiveAndEnabled()) m_hideTimer = StartRoutine(HideCoinsBarLater());
}

engine::Routine CoinsPanelView::HideCoinsBarLater() {
  co_await engine::WaitSeconds{kCoinsBarTime};
  Trigger("hide");
  OnShowCoinsBarEvent.Invoke(false);
}

void CoinsPanelView::ForceShowCoinsBar() {
  StopRoutine(m_hideTimer);
  m_hideTimer = {};
  m_forced = true;
  Trigger("forceShow");
}

void CoinsPanelView::OnEnable() {
  // The presenter answers this by writing the current balance.
  OnViewEnabledEvent.Invoke();
}

void CoinsPanelView::OnDisable() {
  StopRoutine(m_hideTimer);
  m_hideTimer = {};
  Trigger("reset");
  m_forced = false;
}

}  // namespace game
