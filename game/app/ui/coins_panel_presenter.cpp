/*
 * Keeps the balance text in step with the player's coins. Init shows the current value and
 * subscribes; each change goes to OnBalance, which either writes it at once or starts the CountTo
 * routine on the view. Show records m_shown together with the text, so a new count can start from
 * the number on screen.
 */
#include "game/app/ui/coins_panel_presenter.h"

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "game/app/profile/coins_currency.h"
#include "game/app/profile/user.h"
#include "game/app/ui/coins_panel_view.h"
#include "game/app/ui/string_utils.h"

namespace game {

CoinsPanelPresenter::CoinsPanelPresenter(engine::Container& container) : m_user(container.TryResolve<User>()) {
  if (!m_user) engine::log::Error("CoinsPanelPresenter: the container holds no User; the balance is not shown.");
}

void CoinsPanelPresenter::Init(IView& view) {
  auto* coinsView = dynamic_cast<CoinsPanelView*>(&view);
  DEFUSE_CHECK(coinsView, "CoinsPanelPresenter: {0} is not a coins panel", view.ViewId());
  // Drops any earlier subscription, handler and count, since Init runs again when a panel is
  // reshown.
  Destroy();
  m_view = coinsView;
  m_coins = m_user ? m_user->GetItem(CoinsCurrency::kId) : nullptr;
  Show(m_coins ? m_coins->Value() : 0.0);
  if (m_coins) {
    m_balance = m_coins->ReactiveValue().SubscribeToChanges([this](const double& value) { OnBalance(value); });
  }
  // Deactivation ends a running count before its target, so this handler writes the current
  // balance instead.
  m_view->OnViewEnabledEvent.AddUnique(this, [this] {
    if (m_coins) Show(m_coins->Value());
  });
}

void CoinsPanelPresenter::Destroy() {
  // StopCount and RemoveOwner both need m_view, so they run before it is cleared.
  StopCount();
  m_balance.Dispose();
  if (m_view) m_view->OnViewEnabledEvent.RemoveOwner(this);
  m_view = nullptr;
  m_coins.reset();
}

void CoinsPanelPresenter::Show(double value) {
  m_shown = value;
  if (m_view) m_view->SetBalanceText(StringUtils::ToFormatedValue(value));
}

void CoinsPanelPresenter::StopCount() {
  if (m_view) m_view->StopRoutine(m_count);
  m_count = {};
}

void CoinsPanelPresenter::OnBalance(double value) {
  if (!m_view) return;
  StopCount();
  if (!m_view->isActiveAndEnabled()) {
    Show(value);
    return;
  }
  m_count = m_view->StartRoutine(CountTo(value));
}

engine::Routine CoinsPanelPresenter::CountTo(double target) {
  co_await engine::WaitSeconds{kCountDelay};
  const double from = m_shown;
  if (target > from) m_view->PlayCoinParticles();
  const double duration = m_view->updateDuration;
  const engine::World& world = m_view->world();
  double elapsed = 0;
  while (elapsed < duration) {
    // From 1500 to 2500 over 0.5 s, a frame at 0.25 s shows 1500 + 1000 * 0.5 = 2000.
    Show(from + (target - from) * (elapsed / duration));
    co_await engine::NextFrame{};
    elapsed += world.time().deltaTime;
  }
  // The loop ends at the first frame at or past the duration, so the exact target is written here;
  // a zero duration jumps straight to it.
  Show(target);
}

}  // namespace game
