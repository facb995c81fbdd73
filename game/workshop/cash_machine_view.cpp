/*
 * Recalculates the accumulated income, reflects it on the indicator, and turns taps into a popup
 * or a notice. Update refreshes the figures every frame, so a tap reads m_income and IsOpenable as
 * of the last refresh. Both buttons go through Tap, which logs the event and then picks the
 * tutorial popup or the ordinary one. Inject must come before OnEnable, because without an economy
 * the other methods return early.
 */
#include "game/workshop/cash_machine_view.h"

#include "engine/core/object.h"
#include "engine/di/container.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/app/ui/notification_panel_view.h"
#include "game/app/ui/ui_manager.h"
#include "game/services/analytics/ombrix_ads_analytics.h"
#include "game/workshop/passive_income_popup.h"
#include "game/workshop/workshop_config.h"
#include "game/workshop/workshop_economy.h"

namespace game {

DEFUSE_COMPONENT_TYPE(CashMachineView)

void CashMachineView::Inject(engine::Container& container) {
  m_economy = container.Optional<WorkshopEconomy>();
  m_analytics = container.Optional<OmbrixAdsAnalytics>();
  m_ui = container.Optional<UIManager>();
  m_prefs = container.Optional<engine::PlayerPrefs>();
}

void CashMachineView::Awake() {
  // Registered with this as owner, which lets OnDestroy remove the lambdas before their captured
  // pointer dangles.
  if (engine::Button* b = m_machineButton.get()) b->onClick.AddUnique(this, [this] { OnPointerDown(); });
  if (engine::Button* b = m_indicator.get()) b->onClick.AddUnique(this, [this] { OnMouseDownIndicator(); });
}

void CashMachineView::OnDestroy() {
  if (engine::Button* b = m_machineButton.get()) b->onClick.RemoveOwner(this);
  if (engine::Button* b = m_indicator.get()) b->onClick.RemoveOwner(this);
}

void CashMachineView::OnEnable() {
  if (!m_economy) return;
  // Rates and caps must be loaded before Refresh computes the income, and the income before
  // ShowPopup compares it.
  m_economy->Calculation().UpdateSetting();
  Refresh();
  if (m_prefs && m_prefs->GetInt(kTutorialPopupShownKey, 0) != 0) ShowPopup("workshop_open", false);
}

void CashMachineView::Update() {
  if (m_economy) Refresh();
}

// Callers check m_economy first; it is dereferenced here without a test.
void CashMachineView::Refresh() {
  m_economy->Calculation().CalculationIncome();
  const bool ready = m_economy->Calculation().IsOpenable();
  m_face = ready ? "$" : "...";
  if (engine::Text* t = m_indicatorFace.get()) t->text = m_face;
  if (engine::Object* fx = m_moneyReadyEffect.get()) fx->SetActive(ready);
}

void CashMachineView::ShowPopup(const std::string& triggerName, bool showNotEnoughMoneyNotification) {
  PassiveIncomePopup* popup = m_incomePopup.get();
  if (!m_economy || !popup) return;
  const int64_t income = m_economy->Calculation().m_income;
  if (income >= m_economy->Config().MinIncomeValue) {
    popup->HideEvent = [this] {
      if (changeUiVisible) changeUiVisible(true);
    };
    popup->Show(income, triggerName, false);
    if (changeUiVisible) changeUiVisible(false);
    // Moved to a local before the call, so that a popup opened from inside the callback does not
    // run it again. The reset then clears the moved-from member, whose state is unspecified.
    if (auto once = std::move(m_onShowIncomePopup)) once();
    m_onShowIncomePopup = nullptr;
    return;
  }
  if (!showNotEnoughMoneyNotification) return;
  m_notification = kNoMoneyText;
  // A set notify takes the place of the panel; m_notification keeps the text either way.
  if (notify) {
    notify(kNoMoneyText);
  } else if (m_ui) {
    m_ui->ShowPanel("NotificationPanel");
    if (auto* view = dynamic_cast<NotificationPanelView*>(m_ui->FindView("NotificationPanel"))) {
      view->ShowNotification(kNoMoneyText);
    }
  }
}

void CashMachineView::ShowTutorialPopup() {
  PassiveIncomePopup* popup = m_incomePopup.get();
  if (!m_economy || !popup) return;
  if (m_analytics) m_analytics->CustomEvent("cashbox_tap", {{"state", "not empty"}});
  popup->HideEvent = [this] {
    if (changeUiVisible) changeUiVisible(true);
  };
  // The tutorial offers MinIncomeValue, whatever has accumulated.
  popup->ShowTutorial(m_economy->Config().MinIncomeValue, true);
  if (changeUiVisible) changeUiVisible(false);
  if (auto once = std::move(m_onShowIncomePopup)) once();
  m_onShowIncomePopup = nullptr;
  // OnEnable tests this key, so from now on the popup can open on entering the room.
  if (m_prefs) m_prefs->SetInt(kTutorialPopupShownKey, 1);
  m_isTutorial = false;
  // Run last, with m_isTutorial already false, so a SetTutorialState call made inside it is not
  // undone here.
  if (auto done = std::move(m_tutorialDone)) done();
}

void CashMachineView::SetTutorialState(bool isTutorial, std::function<void()> onClick) {
  m_isTutorial = isTutorial;
  m_tutorialDone = std::move(onClick);
}

void CashMachineView::Tap(const char* event, const char* trigger) {
  if (!m_economy) return;
  // Read before a popup opens; in tutorial mode the state does not tell whether money was ready.
  const char* state = m_isTutorial ? "before tutorial" : m_economy->Calculation().IsOpenable() ? "not empty" : "empty";
  if (m_analytics) m_analytics->CustomEvent(event, {{"state", state}});
  if (m_isTutorial) {
    ShowTutorialPopup();
  } else {
    ShowPopup(trigger, true);
  }
}

void CashMachineView::OnPointerDown() {
  Tap("cashbox_tap", "cashbox_tap");
}

void CashMachineView::OnMouseDownIndicator() {
  Tap("cashbox_indicator_tap", "cashbox_indicator_tap");
}

}  // namespace game
