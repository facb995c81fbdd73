/*
 * Runs a single tutorial step, chosen by m_step, for the object it sits on. Enabling it only marks
 * a decision as pending; the next Update lets Decide compare the stored progress with the step and
 * show the pointer, listen quietly to the button or prepare the cash machine. The player's action
 * then reaches ActionCompleted, which stores the new progress, reports the step and switches the
 * object off.
 */
#include "game/workshop/workshop_tutorial.h"

#include "engine/core/object.h"
#include "engine/di/container.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "game/services/analytics/ombrix_ads_analytics.h"
#include "game/workshop/cash_machine_view.h"
#include "game/workshop/workshop_economy.h"
#include "game/workshop/workshop_view.h"

namespace game {

DEFUSE_COMPONENT_TYPE(WorkshopTutorial)

namespace {

const char* StartEvent(int step) {
  switch (step) {
    case WorkshopTutorial::upgradeWorkshop:
      return "tut_location_upgrade_start";
    case WorkshopTutorial::cashboxIncome:
      return "tut_cashbox_start";
    default:
      return "tut_go_to_workshop_start";
  }
}

const char* CompletedEvent(int step) {
  switch (step) {
    case WorkshopTutorial::upgradeWorkshop:
      return "tut_location_upgrade_completed";
    case WorkshopTutorial::cashboxIncome:
      return "tut_cashbox_completed";
    default:
      return "tut_go_to_workshop_completed";
  }
}

}  // namespace

void WorkshopTutorial::Inject(engine::Container& container) {
  // All three are optional. Without preferences the progress reads as 0, and neither Decide nor
  // ActionCompleted does anything.
  m_prefs = container.Optional<engine::PlayerPrefs>();
  m_analytics = container.Optional<OmbrixAdsAnalytics>();
  m_economy = container.Optional<WorkshopEconomy>();
}

int WorkshopTutorial::Progress() const {
  return m_prefs ? static_cast<int>(m_prefs->GetInt(kTutorialKey, 0)) : 0;
}

bool WorkshopTutorial::PointerShown() const {
  const engine::Object* pointer = m_animatedObject.get();
  return pointer && pointer->activeInHierarchy();
}

void WorkshopTutorial::OnEnable() {
  // Hidden first, so a pointer left on from an earlier time is not seen before the decision is
  // made.
  if (engine::Object* pointer = m_animatedObject.get()) pointer->SetActive(false);
  m_pendingDecision = true;
}

void WorkshopTutorial::Update() {
  if (!m_pendingDecision) return;
  m_pendingDecision = false;
  Decide();
}

void WorkshopTutorial::OnDisable() {
  m_pendingDecision = false;
  if (engine::Button* b = m_button.get()) b->onClick.RemoveOwner(this);
  // Cleared together with the subscription; otherwise ListenToButton would return early after the
  // object is enabled again.
  m_listening = false;
}

void WorkshopTutorial::Decide() {
  if (!m_prefs) return;
  const int p = Progress();
  const int64_t level = m_prefs->GetInt(kProgressKey, 0);
  switch (m_step) {
    case goToWorkshop:
      if (p != 2 || m_prefs->GetInt(WorkshopView::kWorkshopWasShownKey, 0) > 0 || level <= 0) return;
      // With m_level at 3, a stored level of 1 or 2 only listens for the tap, without pointer or
      // start event, and 3 or more shows the hint.
      if (level >= m_level) {
        StartHint();
      } else {
        ListenToButton();
      }
      return;
    case upgradeWorkshop:
      if (p == 5) StartHint();
      return;
    case cashboxIncome:
      // Once the popup is marked as shown, this step does nothing on later visits.
      if (m_prefs->GetInt(CashMachineView::kTutorialPopupShownKey, 0) > 0) return;
      if (p == 4) {
        // At progress 4 the popup is marked as shown without any hint, so the step is passed over.
        m_prefs->SetInt(CashMachineView::kTutorialPopupShownKey, 1);
      } else if (p == 3) {
        StartHint();
      } else if (CashMachineView* cash = m_cashMachine.get()) {
        // The next tap on the machine opens the tutorial's popup; opening it completes the step.
        cash->SetTutorialState(true, [this] { ActionCompleted(); });
      }
      return;
    default:
      return;
  }
}

void WorkshopTutorial::StartHint() {
  if (engine::Object* pointer = m_animatedObject.get()) pointer->SetActive(true);
  ListenToButton();
  if (m_analytics) m_analytics->CustomEvent(StartEvent(m_step));
}

void WorkshopTutorial::ListenToButton() {
  engine::Button* b = m_button.get();
  // Decide can run again, and the flag keeps the button from being subscribed twice.
  if (!b || m_listening) return;
  m_listening = true;
  b->onClick.AddUnique(this, [this] { ActionCompleted(); });
}

void WorkshopTutorial::ActionCompleted() {
  if (!m_prefs) return;
  const int p = Progress();
  // At progress 5 the cash machine step leaves the stored value alone, so it does not replace the
  // 5 that the upgrade step waits for.
  if (!(p == 5 && m_step == cashboxIncome)) {
    int next = m_step;
    // A step normally stores its own number. When the cash machine popup was already shown, the
    // upgrade step stores 4 instead, passing over the progress of 3 at which that hint starts.
    if (m_step == upgradeWorkshop && m_prefs->GetInt(CashMachineView::kTutorialPopupShownKey, 0) > 0) next = 4;
    m_prefs->SetInt(kTutorialKey, next);
    if (m_step == upgradeWorkshop) {
      // Rewarded offers exist from here on: choose them and show them on the prices.
      if (m_economy && m_economy->Random()) m_economy->Status().RandomRewardButton(*m_economy->Random());
      // Follows the draw so that the refreshed prices reflect the new offers.
      if (WorkshopView* view = m_workshopView.get()) view->CheckPrise();
    }
  }
  // Sent even when the progress was left unchanged above.
  if (m_analytics) m_analytics->CustomEvent(CompletedEvent(m_step));
  if (engine::Object* pointer = m_animatedObject.get()) pointer->SetActive(false);
  if (engine::Button* b = m_button.get()) b->onClick.RemoveOwner(this);
  m_listening = false;
  object().SetActive(false);
}

}  // namespace game
