/*
 * Offers a fixed income in two sizes and hands the chosen one to the economy. Show and
 * ShowTutorial both go through Open, which fixes the amount and fills the texts; Update then
 * counts down to the plain button, and either click ends in Credit, which hides the popup only
 * once the economy has accepted the amount. m_isShowed guards the clicks and the countdown, so a
 * late tap or video reward on a closed popup does nothing.
 */
#include "game/workshop/passive_income_popup.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/services/ads/ombrix_ads_manager_proxy.h"
#include "game/services/analytics/ombrix_ads_analytics.h"
#include "game/workshop/workshop_config.h"
#include "game/workshop/workshop_economy.h"

namespace game {

DEFUSE_COMPONENT_TYPE(PassiveIncomePopup)

void PassiveIncomePopup::Inject(engine::Container& container) {
  m_economy = container.Optional<WorkshopEconomy>();
  m_analytics = container.Optional<OmbrixAdsAnalytics>();
}

void PassiveIncomePopup::Awake() {
  // Registered under this object as owner, which is how OnDestroy finds the handlers to remove.
  if (engine::Button* b = m_collectButton.get()) b->onClick.AddUnique(this, [this] { OnCloseClick(); });
  if (engine::Button* b = m_collectX3.get()) b->onClick.AddUnique(this, [this] { OnCollectClick(); });
}

void PassiveIncomePopup::OnDestroy() {
  if (engine::Button* b = m_collectButton.get()) b->onClick.RemoveOwner(this);
  if (engine::Button* b = m_collectX3.get()) b->onClick.RemoveOwner(this);
}

int64_t PassiveIncomePopup::MultipliedIncome() const {
  const double multiplier = m_economy ? m_economy->Config().IncomeMultiplier : 1.0;
  // Rounds down to whole coins: a multiplier of 1.5 on 101 gives 151.5, paid as 151. Without an
  // economy the multiplier is 1.
  return static_cast<int64_t>(std::floor(multiplier * static_cast<double>(m_income)));
}

bool PassiveIncomePopup::PlainLive() const {
  return m_isShowed && m_plainShown;
}

void PassiveIncomePopup::Open(int64_t income, bool isFreeCollectX3) {
  m_income = income;
  m_isShowed = true;
  m_isFreeCollectX3 = isFreeCollectX3;
  if (engine::Text* t = m_incomeText.get()) t->text = std::to_string(income);
  if (engine::Text* t = m_incomeTextx3.get()) t->text = std::to_string(MultipliedIncome());
  if (engine::Object* icon = m_iconVideoX3.get()) icon->SetActive(!isFreeCollectX3);
  object().SetActive(true);
}

void PassiveIncomePopup::Show(int64_t income, const std::string& triggerName, bool isFreeCollectX3) {
  if (m_isShowed) return;
  Open(income, isFreeCollectX3);
  // The plain choice fades in after a delay: the multiplied one is offered first.
  m_plainShown = false;
  // Restarted at each opening; at 0 the button appears on the next Update.
  m_plainDelay = m_timeDelayIncomeX1;
  if (engine::Button* b = m_collectButton.get()) b->object().SetActive(false);
  if (m_analytics) m_analytics->CustomEvent("offline_income_show", {{"trigger", triggerName}});
}

// Has no check for an open popup, unlike Show: a call while one is showing replaces its amount.
void PassiveIncomePopup::ShowTutorial(int64_t income, bool isFreeCollectX3) {
  Open(income, isFreeCollectX3);
  if (engine::Object* icon = m_iconVideoX3.get()) icon->SetActive(false);
  m_plainShown = false;
  m_plainDelay = -1;  // the tutorial offers only the multiplied, free collection
  if (engine::Button* b = m_collectButton.get()) b->object().SetActive(false);
}

void PassiveIncomePopup::Update() {
  // A negative delay means the plain button never appears. A normal countdown cannot be mistaken
  // for it, because the frame that reaches zero or below also sets m_plainShown.
  if (!m_isShowed || m_plainShown || m_plainDelay < 0) return;
  // With a delay of 2 and frames of 0.5 seconds, the button appears on the fourth frame.
  m_plainDelay -= world().time().deltaTime;
  if (m_plainDelay > 0) return;
  m_plainShown = true;
  if (engine::Button* b = m_collectButton.get()) b->object().SetActive(true);
}

void PassiveIncomePopup::OnCollectClick() {
  if (!m_isShowed || OmbrixAdsManagerProxy::CantShowByTimerOrUnderShowing()) return;
  if (m_isFreeCollectX3) {
    Credit(MultipliedIncome(), "multiply");
    return;
  }
  // Expires when the popup is destroyed, so the reward callback can tell whether its captured
  // pointer still holds.
  const std::weak_ptr<char> life = m_life;
  OmbrixAdsManagerProxy::TryShowRewardedVideo(
      {}, {},
      [this, life] {
        // The lifetime test must come first, as m_isShowed is itself a member of the popup.
        if (!life.expired() && m_isShowed) Credit(MultipliedIncome(), "multiply");
      },
      {}, kPlacement);
}

void PassiveIncomePopup::OnCloseClick() {
  // In the tutorial m_plainShown stays false, which closes this way out.
  if (!m_isShowed || !m_plainShown || OmbrixAdsManagerProxy::CantShowByTimerOrUnderShowing()) return;
  Credit(m_income, "default");
}

void PassiveIncomePopup::Credit(int64_t amount, const char* action) {
  // Credited at once: the amount is stored with the new period before the popup closes,
  // so nothing depends on a coin flight reaching a counter that may not be on screen.
  if (!m_economy || !m_economy->Collect(amount)) return;
  // Reported only after the economy has accepted, so a refused collection leaves no event.
  if (m_analytics) m_analytics->CustomEvent("offline_income_get", {{"action", action}, {"amount", amount}});
  Hide();
}

void PassiveIncomePopup::Hide() {
  // Cleared before HideEvent runs, so a handler may call Show again at once.
  m_isShowed = false;
  object().SetActive(false);
  if (HideEvent) HideEvent();
}

}  // namespace game
