/*
 * Runs the victory panel from Show until its owner reacts to one of its three events. Show stores
 * the result, starts the count and resets the buttons; then SetMultiplierGroup brings the menu
 * button or the offer, either at once or, when a wheel comes first, from OnWheelGone. Two routines
 * carry the timing, one for the amount and one for the offer buttons, and each is stopped before
 * it is started again. A button answers only while its handler is bound, which is separate from
 * being shown. The helpers skip unset references, so a scene may leave parts out.
 */
#include "game/screens/result/result_victory_ui_manager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/services/ads/ombrix_ads_manager.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ResultVictoryUIManager)

namespace {

void SetShown(const engine::Ref<engine::Object>& object, bool shown) {
  if (engine::Object* o = object.get()) o->SetActive(shown);
}

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
  if (engine::Button* b = button.get()) b->object().SetActive(shown);
}

// Buttons are bound by owner, so rebinding replaces the panel's handler instead of adding one.
void Bind(const engine::Ref<engine::Button>& button, const void* owner, std::function<void()> action) {
  if (engine::Button* b = button.get()) b->onClick.AddUnique(owner, std::move(action));
}

void Unbind(const engine::Ref<engine::Button>& button, const void* owner) {
  if (engine::Button* b = button.get()) b->onClick.RemoveOwner(owner);
}

// The button animators keep their state while the button is hidden, so that a button shown
// again resumes where it was instead of replaying its entrance.
void KeepState(const engine::Ref<engine::Animator>& animator) {
  if (engine::Animator* a = animator.get()) a->keepStateOnDisable = true;
}

void SetBool(const engine::Ref<engine::Animator>& animator, const char* name, bool value) {
  if (engine::Animator* a = animator.get()) a->SetBool(name, value);
}

void Trigger(const engine::Ref<engine::Animator>& animator, const char* name) {
  if (engine::Animator* a = animator.get()) a->SetTrigger(name);
}

void ResetTrigger(const engine::Ref<engine::Animator>& animator, const char* name) {
  if (engine::Animator* a = animator.get()) a->ResetTrigger(name);
}

// Whole coins, as the counters show them.
std::string WholeNumber(double value) {
  // Rounds to the nearest coin instead of cutting off: 13.3 gives 13 and 13.7 gives 14.
  return fmt::format("{:.0f}", value);
}

const std::string& TextOf(const engine::Ref<engine::Text>& text) {
  // The function returns a reference, so the fallback needs static storage; a local string would
  // be gone before the caller reads it.
  static const std::string kEmpty;
  const engine::Text* t = text.get();
  return t ? t->text : kEmpty;
}

}  // namespace

// The reference is to the label's live text, so it changes while the count runs; copy it to keep a
// value.
const std::string& ResultVictoryUIManager::ProfitSoftMoneyText() const {
  return TextOf(m_ProfitSoftMoneyText);
}

const std::string& ResultVictoryUIManager::MultiplierProfitSoftMoneyText() const {
  return TextOf(m_MultiplierProfitSoftMoneyText);
}

// A positive interval shows the progress at every level, zero only up to and including
// wheelTriggerLevel, and a negative one not at all. With interval 0 and trigger 5, level 5 gives
// true and level 6 false.
bool ResultVictoryUIManager::IsShowRoulet() const {
  if (showIntervalInRandomLevels > 0) return true;
  return showIntervalInRandomLevels == 0 && m_CompletedLevel <= wheelTriggerLevel;
}

void ResultVictoryUIManager::Inject(engine::Container& container) {
  // The later uses test for null, so the panel still works without an ads manager; only the video
  // offer and the notifications fall away.
  m_ads = container.Lookup<OmbrixAdsManager>();
}

void ResultVictoryUIManager::Show(int completedLevel, double softMoneyProfit, int softMoneyMultiplier,
                                  bool isSuperMultiplier, bool canShowFortuneWheel) {
  // Stored before anything else, because IsShowRoulet, the counter and SetMultiplierGroup read
  // these members instead of taking parameters.
  m_CompletedLevel = completedLevel;
  m_softMoneyProfit = softMoneyProfit;
  m_SoftMoneyMultiplier = softMoneyMultiplier;
  m_IsSuperMultiplier = isSuperMultiplier;
  object().SetActive(true);
  SetShown(m_defaultGroupRectTransform, true);
  SetShown(m_FortuneWheelGroupRectTransform, false);

  // With a multiplier this also starts the offer routine. RefreshButtons below stops it again, and
  // SetMultiplierGroup starts it anew when the buttons are really due.
  ShowProfitSoftCounter(softMoneyProfit);

  KeepState(m_ToMenuButtonAnim);
  // Removes the handler left from an earlier level, so the button stays silent until
  // ShowMenuButton binds it again.
  Unbind(m_ToMenuButton, this);
  SetShown(m_ToMenuButton, false);

  // The wheel's own window fills the wheel section; without it only its progress bar or the
  // empty-wheel group is shown, and a level with a wheel shows the same as one without.
  // The wheel's own configuration says where its progress belongs, once there is one.
  if (const FortuneWheelManager* configured = m_FortuneWheelManager.get(); configured && configured->HasConfig()) {
    showIntervalInRandomLevels = configured->Config().showIntervalInRandomLevels;
    wheelTriggerLevel = configured->Config().TriggerLevel();
  }
  const bool showWheel = IsShowRoulet();
  SetShown(m_EmptyFortuneGroupRectTransform, !showWheel);
  SetShown(m_WheelProgressBar, showWheel);

  RefreshButtons();
  m_WasWheelSpin = false;
  FortuneWheelManager* wheel = m_FortuneWheelManager.get();
  // How far the next wheel is: the step this victory gained.
  if (WheelProgressBar* bar = ProgressBar(); bar && wheel && showWheel) {
    // The two calls give the bar both ends of the step: for completed level 3 it gets 3 first and
    // then 4.
    bar->Show(wheel->Config(), completedLevel, 0.0F, nullptr, false, false);
    bar->Show(wheel->Config(), completedLevel + 1, 1.0F, nullptr, false, false);
    // Reads the bar's flag after its Show calls, so the empty group takes the place if the bar
    // ended up switched off.
    SetShown(m_EmptyFortuneGroupRectTransform, !bar->object().activeSelf());
  }
  // Without a wheel object the request is ignored and the panel goes straight to its buttons.
  if (canShowFortuneWheel && wheel) {
    // The wheel first; the panel's buttons once it went away (at once when it cannot be built).
    SetShown(m_defaultGroupRectTransform, false);
    SetShown(m_FortuneWheelGroupRectTransform, true);
    wheel->OnCantClaimEvent.AddUnique(this, [this] {
      if (OmbrixAdsManager* ads = m_ads.get()) ads->ShowNotification(OmbrixAdsManager::kTryAgainKey);
    });
    wheel->OnSpinnedEvent.AddUnique(this, [this] { m_WasWheelSpin = true; });
    wheel->OnDisapearanceEvent.AddUnique(this, [this] { OnWheelGone(); });
    // Has to follow the subscriptions: if the wheel goes away during this call, OnWheelGone must
    // already be listening, or the default group would stay hidden.
    wheel->Configure(completedLevel + 1);
    // The buttons are left to OnWheelGone; carrying on here would start the offer's delays behind
    // the wheel.
    return;
  }
  SetMultiplierGroup();
}

void ResultVictoryUIManager::OnWheelGone() {
  // Dropped first, so one wheel brings the buttons back once; the next Show that opens a wheel
  // subscribes again.
  if (FortuneWheelManager* wheel = m_FortuneWheelManager.get()) wheel->OnDisapearanceEvent.RemoveOwner(this);
  SetShown(m_defaultGroupRectTransform, true);
  SetShown(m_FortuneWheelGroupRectTransform, false);
  if (WheelProgressBar* bar = ProgressBar(); bar && m_FortuneWheelManager.get() && IsShowRoulet()) {
    // The last two flags are opposites, so the bar is told either that the wheel was spun or that
    // it was left unspun.
    bar->Show(m_FortuneWheelManager->Config(), m_CompletedLevel + 1, 0.0F, nullptr, !m_WasWheelSpin, m_WasWheelSpin);
  }
  RefreshButtons();
  SetMultiplierGroup();
}

// The field holds a plain object, so the component is looked up on each call; the result is null
// when the object is unset or has no such component.
WheelProgressBar* ResultVictoryUIManager::ProgressBar() const {
  engine::Object* bar = m_WheelProgressBar.get();
  return bar ? bar->GetComponent<WheelProgressBar>() : nullptr;
}

void ResultVictoryUIManager::Hide() {
  StopRoutine(m_counterRoutine);
  StopRoutine(m_buttonsRoutine);
  object().SetActive(false);
}

// Covers a panel that is disabled without Hide, so no count or delayed button carries on behind a
// closed screen.
void ResultVictoryUIManager::OnDisable() {
  StopRoutine(m_counterRoutine);
  StopRoutine(m_buttonsRoutine);
}

void ResultVictoryUIManager::RefreshButtons() {
  // Stopped first, since a routine still waiting would bind and show the no-thanks button again
  // after this reset.
  StopRoutine(m_buttonsRoutine);
  Unbind(m_MultiplierAdButton, this);
  Unbind(m_MultiplierAd_NoThanks_Button, this);
  SetShown(m_MultiplierCoeffGroupRectTransform, false);
  SetShown(m_MultiplierSuperCoeffGroupRectTransform, false);
  // Set before the buttons are hidden below, as it governs what the animators do at that very
  // moment.
  KeepState(m_MultiplierAdButtonAnim);
  KeepState(m_MultiplierAd_NoThanks_ButtonAnim);
  SetShown(m_ToMenuButton, false);
  SetShown(m_MultiplierAdButton, false);
  SetShown(m_MultiplierAd_NoThanks_Button, false);
}

void ResultVictoryUIManager::ShowMenuButton() {
  SetShown(m_ToMenuButton, true);
  Trigger(m_ToMenuButtonAnim, "reset");
  SetBool(m_ToMenuButtonAnim, "active", true);
  SetBool(m_ToMenuButtonAnim, "can_idle", true);
  // The handler stays after a click, so each click raises the event; ignoring repeats is up to the
  // listener.
  Bind(m_ToMenuButton, this, [this] { OnToMenuButtonClickedEvent.Invoke(); });
}

void ResultVictoryUIManager::SetMultiplierGroup() {
  // Multipliers 1 and 0 both mean no offer. No new count starts on this path, so the one from Show
  // runs on or has already finished.
  if (m_SoftMoneyMultiplier < 2) {
    SetShown(m_MultiplierProfitSoftMoneyGroupRectTransform, false);
    SetShown(m_MultiplierAd_NoThanks_Button, false);
    SetShown(m_ProfitSoftMoneyGroupRectTransform, true);
    ShowMenuButton();
    return;
  }
  SetShown(m_ToMenuButton, false);
  SetShown(m_ProfitSoftMoneyGroupRectTransform, false);
  SetShown(m_MultiplierProfitSoftMoneyGroupRectTransform, true);
  SetShown(m_MultiplierAdButton, true);
  Trigger(m_MultiplierAdButtonAnim, "reset");
  if (engine::Text* coeff = m_MultiplierCoeffText.get()) coeff->text = fmt::format("x{}", m_SoftMoneyMultiplier);
  // Shown now but not yet clickable: BringOfferButtons binds its handler and sets it active after
  // the delay.
  SetShown(m_MultiplierAd_NoThanks_Button, true);
  Trigger(m_MultiplierAd_NoThanks_ButtonAnim, "reset");
  if (engine::Text* label = m_MultiplierAd_NoThanks_Btn_Text.get()) label->text = fmt::format("{}", m_softMoneyProfit);
  // Replaces the base count by the multiplied one, 40 * 3 = 120 for instance, and starts the offer
  // routine with it.
  ShowProfitSoftCounter(m_softMoneyProfit * m_SoftMoneyMultiplier);
}

void ResultVictoryUIManager::ShowProfitSoftCounter(double softMoneyProfit) {
  // Two counts running at once would overwrite each other's text on every frame.
  StopRoutine(m_counterRoutine);
  m_counterRoutine =
      StartRoutine(CountProfit(softMoneyProfit, m_UpdateSoftMoneyCounterDuration, m_UpdateSoftMoneyCounterDelay));
  if (m_SoftMoneyMultiplier >= 2) {
    StopRoutine(m_buttonsRoutine);
    m_buttonsRoutine = StartRoutine(BringOfferButtons(m_UpdateSoftMoneyCounterDuration + m_UpdateSoftMoneyCounterDelay,
                                                      m_ShowMultiNoThanksButtonDelay));
  }
}

void ResultVictoryUIManager::SetProfitTexts(const std::string& text) {
  // Both labels get the text, so the amount is right whichever group is visible.
  if (engine::Text* profit = m_ProfitSoftMoneyText.get()) profit->text = text;
  if (engine::Text* multiplied = m_MultiplierProfitSoftMoneyText.get()) multiplied->text = text;
}

engine::Routine ResultVictoryUIManager::CountProfit(double to, float duration, float delay) {
  SetProfitTexts("0");
  // The pause lets the wheel's progress fill first; without the wheel the count starts at once.
  if (IsShowRoulet()) co_await engine::WaitSeconds{delay};
  const double from = 0.0;
  float elapsed = 0.0F;
  // A duration of zero or less skips the loop, and with it the division, and goes straight to the
  // total. For 120 coins over one second, 0.5 s gives 60.
  while (elapsed < duration) {
    const double t = std::clamp(static_cast<double>(elapsed / duration), 0.0, 1.0);
    SetProfitTexts(WholeNumber(from + (to - from) * t));
    co_await engine::NextFrame{};
    // Read after the wait, so it is the length of the frame that has just begun.
    elapsed += world().time().deltaTime;
  }
  // The loop ends before the fraction reaches 1, so the full amount is written here.
  SetProfitTexts(WholeNumber(to));
}

engine::Routine ResultVictoryUIManager::BringOfferButtons(float firstDelay, float secondDelay) {
  // With the default times and no wheel the multiplier button answers right away and no-thanks
  // after 2 s; a positive interval moves them to 2 s and 4 s.
  if (showIntervalInRandomLevels > 0) co_await engine::WaitSeconds{firstDelay};
  Bind(m_MultiplierAdButton, this, [this] { OnMultiplierClicked(); });
  SetShown(m_MultiplierAdButton, true);
  SetBool(m_MultiplierAdButtonAnim, "active", true);
  if (engine::Text* multiplied = m_MultiplierProfitSoftMoneyText.get()) multiplied->text = ProfitSoftMoneyText();
  SetShown(m_MultiplierCoeffGroupRectTransform, !m_IsSuperMultiplier);
  SetShown(m_MultiplierSuperCoeffGroupRectTransform, m_IsSuperMultiplier);

  co_await engine::WaitSeconds{secondDelay};
  // Bound only after the wait, so an early tap on the button cannot decline the offer.
  Bind(m_MultiplierAd_NoThanks_Button, this, [this] { OnMultiplierAdNoThanksClickedEvent.Invoke(); });
  SetShown(m_MultiplierAd_NoThanks_Button, true);
  SetBool(m_MultiplierAd_NoThanks_ButtonAnim, "active", true);
  SetBool(m_MultiplierAd_NoThanks_ButtonAnim, "can_idle", false);
}

void ResultVictoryUIManager::OnMultiplierClicked() {
  OmbrixAdsManager* ads = m_ads.get();
  // The handler stays bound on this path, so the player can try again. The panel does not start
  // the video itself; it only raises the event.
  if (!ads || !ads->IsRewardedVideoAvailable()) {
    if (ads) ads->ShowNotification(OmbrixAdsManager::kTryAgainKey);
    return;
  }
  OnMultiplierAdClickedEvent.Invoke();
}

void ResultVictoryUIManager::HideButtons() {
  // Otherwise a pending delay would bring the no-thanks button back after everything was hidden.
  StopRoutine(m_buttonsRoutine);
  // The two arrays are read with the same index, so each animator must stand at its button's
  // position. The handlers are left bound.
  const engine::Ref<engine::Button>* buttons[] = {&m_ToMenuButton, &m_MultiplierAdButton,
                                                  &m_MultiplierAd_NoThanks_Button};
  const engine::Ref<engine::Animator>* animators[] = {&m_ToMenuButtonAnim, &m_MultiplierAdButtonAnim,
                                                      &m_MultiplierAd_NoThanks_ButtonAnim};
  for (int i = 0; i < 3; ++i) {
    SetBool(*animators[i], "active", false);
    // Clears a trigger not yet consumed, so it cannot fire when the button is next shown.
    ResetTrigger(*animators[i], "reset");
    SetShown(*buttons[i], false);
  }
  // Comes after the loop, which would otherwise clear this trigger again.
  Trigger(m_MultiplierAd_NoThanks_ButtonAnim, "reset");
}

void ResultVictoryUIManager::SwitchButtonsToDefaultState() {
  // Unbinding is what closes the offer: the objects stay active and only their animators are told
  // to leave. The multiplied amount stays on the panel beside the menu button.
  Unbind(m_MultiplierAdButton, this);
  Unbind(m_MultiplierAd_NoThanks_Button, this);
  SetBool(m_MultiplierAdButtonAnim, "active", false);
  SetBool(m_MultiplierAd_NoThanks_ButtonAnim, "active", false);
  Trigger(m_MultiplierAd_NoThanks_ButtonAnim, "reset");
  ShowMenuButton();
}

}  // namespace game
