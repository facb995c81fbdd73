/*
 * Carries a view from injection to teardown. Inject must come before Start, because it fetches the
 * signal bus on which Start announces the view, and before Initialize, which needs the presenter
 * it creates. m_initialized lets the presenter's Destroy run only after an Init, so closing a view
 * and then destroying its object releases the presenter once.
 */
#include "game/app/ui/abstract_view.h"

#include "engine/core/log.h"
#include "engine/reactive/signal_bus.h"
#include "game/app/ui/abstract_presenter.h"
#include "game/app/ui/view_created_signal.h"

namespace game {

AbstractView::AbstractView() {
  CloseEvent.Add([](IView&) {});
}

AbstractView::~AbstractView() = default;

void AbstractView::SubscribeClose(const void* owner, CloseHandler handler) {
  CloseEvent.AddUnique(owner, std::move(handler));
}

void AbstractView::UnsubscribeClose(const void* owner) {
  CloseEvent.RemoveOwner(owner);
}

void AbstractView::Inject(engine::Container& container) {
  m_signalBus = container.Optional<engine::SignalBus>();
  m_presenter = CreatePresenter(container);
}

std::unique_ptr<IPresenter> AbstractView::CreatePresenter(engine::Container& container) {
  // A bound factory takes precedence over the plain default.
  if (container.HasBinding<AbstractPresenter>()) return container.Create<AbstractPresenter>();
  return std::make_unique<AbstractPresenter>();
}

void AbstractView::ReportMissingPresenter() const {
  engine::log::Error("View {0}: its presenter has no factory in the container; the view stays inert.", viewId);
}

void AbstractView::Start() {
  if (engine::Button* button = closeButton.get()) {
    m_closeButtonToken = button->AddListener([this] { CloseEvent.Invoke(*this); });
  }
  if (m_signalBus) {
    m_signalBus->Fire(ViewCreatedSignal{this});
  } else {
    engine::log::Warning("View {0}: no signal bus; no UIManager will adopt it.", viewId);
  }
}

void AbstractView::Initialize() {
  // The presenter is null when CreatePresenterOf found no factory. A repeated call without Destroy
  // runs Init again, so presenters must cope with that.
  if (!m_presenter) return;
  m_presenter->Init(*this);
  m_initialized = true;
}

void AbstractView::Destroy() {
  if (!m_presenter || !m_initialized) return;
  // Cleared first, so a nested call from the presenter's Destroy returns at once.
  m_initialized = false;
  m_presenter->Destroy();
}

void AbstractView::OnDestroy() {
  // The listener captures this, so it must not outlive the view; the token is 0 if Start never
  // attached it.
  if (engine::Button* button = closeButton.get(); button && m_closeButtonToken)
    button->RemoveListener(m_closeButtonToken);
  m_closeButtonToken = 0;
  Destroy();
}

}  // namespace game
