/*
 * Shows one tutorial step, waits for the player's tap and records that the step is finished.
 * Awake() drops a step that the stored number says is done and wires the button; Start() then
 * plays the first level's routine, while the second step waits for StartStepSecond().
 * StartTutorial() dims the screen, fades in the text and places the hand; OnButton() picks the way
 * the step ends. The stored step number is what CheckLifeTimeStep() goes by, so it has to be
 * written before that check when a step is to disappear.
 */
#include "game/guidance/tutorial/tutorial.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/app/profile/stored_counter.h"
#include "game/app/ui/localization_table.h"
#include "game/guidance/instructions/instruction_ui_helper.h"
#include "game/guidance/instructions/instructions_panel.h"
#include "game/levels/controller/i_level_session.h"
#include "game/levels/controller/i_tutorial_host.h"
#include "game/modules/base/module_class.h"
#include "game/services/analytics/analytics_type.h"
#include "game/services/analytics/ombrix_ads_analytics.h"

namespace game {

namespace {

constexpr engine::Vec3 kCardPunch{0.5F, 0.5F, 0.5F};
// Runs longer than the objective's 1.5 seconds of hold plus 0.5 of fade, so the card is still
// settling when the wire text is called up.
constexpr float kCardPunchSeconds = 3.0F;
constexpr float kObjectiveHoldSeconds = 1.5F;
constexpr float kObjectiveFadeOutSeconds = 0.5F;

engine::Color Transparent(engine::Color c) {
  c.a = 0.0F;
  return c;
}

}  // namespace

// ---- the stored step -------------------------------------------------------------------------------

int Tutorial::StoredTutorialStep(engine::PlayerPrefs* prefs) {
  if (!prefs) return 0;
  return static_cast<int>(
      StoredCounter::Read(*prefs, ITutorialHost::kTutorialKey, 0, ITutorialHost::kLastTutorialStep, 0));
}

void Tutorial::SetStoredTutorialStep(engine::PlayerPrefs* prefs, int value) {
  if (!prefs) return;
  // Both ends are valid. The value is written even if it is lower than the stored one, so a caller
  // that must not go back compares first, as OffTutorialObj() does.
  if (value < 0 || value > ITutorialHost::kLastTutorialStep) {
    engine::log::Error("Tutorial: step {} is no tutorial step; \"tutorial\" stays", value);
    return;
  }
  prefs->SetInt(ITutorialHost::kTutorialKey, value);
}

// Marks a step as passed when the level progress shows that the player is beyond it. For the
// workshop step, level index 2 with a stored 1 gives 3; for the first step, level index 1 with a
// stored 0 gives 1. The conditions on the stored number keep it from going down.
void Tutorial::CheckTutorial(engine::PlayerPrefs* prefs, int currentLevelIndex, int stepIndex) {
  const int stored = StoredTutorialStep(prefs);
  if (stepIndex == static_cast<int>(ETutorStep::upgradeWorkshop) && currentLevelIndex > 1 && stored <= 2) {
    SetStoredTutorialStep(prefs, 3);
  } else if (stepIndex == static_cast<int>(ETutorStep::tapToRefuse) && currentLevelIndex > 0 && stored == 0) {
    SetStoredTutorialStep(prefs, 1);
  }
}

// ---- life ------------------------------------------------------------------------------------------

void Tutorial::Inject(engine::Container& container) {
  // Both may be null: reads then give step 0, writes are dropped and texts fall back to their
  // keys.
  m_prefs = container.TryResolve<engine::PlayerPrefs>();
  m_localization = container.TryResolve<LocalizationTable>();
  m_host = container.Lookup<ITutorialHost>();
}

void Tutorial::Awake() {
  // A returning player who has already won a level is past the first step.
  if (m_currentStep == static_cast<int>(ETutorStep::tapToRefuse) && m_prefs) {
    // Only whether a level was won matters here; the level controller reports (and keeps
    // aside) a progress it cannot read.
    const engine::PlayerPrefs::IntReading progress = m_prefs->ReadInt(ILevelSession::kPlayerOverallProgressKey);
    const bool won = progress.status == engine::PlayerPrefs::IntReading::Status::Integer && progress.value > 0;
    // The check asks only for an index above 0, so 1 is enough for a won level. It stores step 1,
    // and the lifetime check below then removes this step.
    CheckTutorial(m_prefs, won ? 1 : 0, m_currentStep);
  }
  CheckLifeTimeStep();
  // Destroy() takes effect at the end of the frame, so a removed step is still running here and
  // must not bind itself or listen to the button.
  if (m_removed) return;
  if (m_currentStep == static_cast<int>(ETutorStep::useButtonBomb)) {
    // Bound so that other code can find the second step and start it; OnDestroy() takes the
    // binding back.
    if (engine::Container* container = world().container()) container->BindComponent<ITutorialStep>(*this);
  }
  if (engine::Button* button = m_buttonTutorial.get()) m_buttonToken = button->AddListener([this] { OnButton(); });
}

void Tutorial::Start() {
  if (m_removed) return;
  if (m_currentStep == static_cast<int>(ETutorStep::tapToRefuse)) StartRoutine(StepOne());
}

void Tutorial::OnDestroy() {
  if (engine::Button* button = m_buttonTutorial.get(); button && m_buttonToken != 0) {
    button->RemoveListener(m_buttonToken);
  }
  m_buttonToken = 0;
  // Unbinds only when the binding still points here, so another step bound since then stays in
  // place.
  if (engine::Container* container = world().container();
      container && container->TryResolve<ITutorialStep>() == static_cast<ITutorialStep*>(this)) {
    container->Unbind<ITutorialStep>();
  }
  // A step taken away while on screen leaves no dimming behind.
  if (m_ActiveHint || (m_tutorialObj && m_tutorialObj->activeSelf())) SetActive(false);
}

// A step is over once the stored number has reached its own: stored 2 ends step 2, stored 1 leaves
// it. m_removed lets repeated calls pass without destroying twice and tells the other methods to
// stop until the object is gone.
void Tutorial::CheckLifeTimeStep() {
  if (m_removed || StoredTutorialStep(m_prefs) < m_currentStep) return;
  m_removed = true;
  if (engine::Object* frame = m_tutorialObj.get()) frame->SetActive(false);
  if (engine::Image* background = m_backgroung.get()) background->object().SetActive(false);
  world().Destroy(&object());
}

void Tutorial::SetActive(bool active) {
  if (m_prefs) m_prefs->SetInt(kIsActiveKey, active ? 1 : 0);
}

// ---- the first level -------------------------------------------------------------------------------

engine::Routine Tutorial::StepOne() {
  // The level sets its first bomb up on the scene's first frame.
  co_await engine::WaitUntil{[this] {
    ITutorialHost* host = m_host.get();
    return host && !host->TutorialModules().empty();
  }};
  if (!m_host.get() || !m_host->CheckIsTutorialLevel()) co_return;
  // The step cuts a wire for the player; a first level whose first card asks for another
  // kind (a level list without the first bomb) is played without it.
  if (ModuleClass* first = m_host->FirstModuleToSolve(); !first || first->moduleType != ModuleType::Wire) {
    engine::log::Warning("Tutorial: the first level's first card asks for no wire; the wire step is skipped");
    SetStoredTutorialStep(m_prefs, m_currentStep);
    CheckLifeTimeStep();
    co_return;
  }
  InstructionsPanel* panel = nullptr;
  // panel lives in the coroutine's frame, so the reference stays valid across the wait. Waiting
  // for a first card also makes the front() further down valid.
  co_await engine::WaitUntil{[this, &panel] {
    panel = world().FindObjectOfType<InstructionsPanel>();
    return panel && !panel->InstructionSteps().empty();
  }};
  if (engine::Button* button = m_buttonTutorial.get()) button->interactable = false;
  SendEvent("tut_task_start");
  co_await StartTutorial(m_delayShowBackground, ETutorTypeTarget::none, Localised(kObjectiveText), false, false);

  // The first card punches once (out by half its size and back, without spring) while the
  // objective stays on screen.
  engine::Ref<InstructionUIHelper> card = panel ? panel->InstructionSteps().front() : nullptr;
  if (InstructionUIHelper* helper = card.get()) {
    m_punchedCard = &helper->object();
    // Started as a routine of its own instead of awaited, so that the punch and the objective's
    // hold and fade run side by side.
    StartRoutine(PunchScale(m_punchedCard, kCardPunch, kCardPunchSeconds));
  }
  co_await engine::WaitSeconds{kObjectiveHoldSeconds};
  // false keeps the step unstored. Storing it here would remove the object before the wire part,
  // and StartTutorial() looks for a first module only while the stored step is 0.
  co_await FinishTutorial(kObjectiveFadeOutSeconds, false);
  m_punchedCard = nullptr;
  SendEvent("tut_task_completed");
  ShowTutorial(ETutorTypeTarget::bombModules, Localised(kWireText));
}

engine::Routine Tutorial::PunchScale(engine::Ref<engine::Object> target, engine::Vec3 punch, float seconds) {
  if (!target) co_return;
  const engine::Vec3 base = target->transform().localScale();
  for (float t = 0.0F; t < seconds && target; t += world().time().deltaTime) {
    // Half a sine wave: 0 at the start, 1 at half time and back to 0. With 3 seconds, t = 1.5
    // gives sin(pi / 2) = 1, so a card at scale 1 peaks at 1.5.
    const float wave = std::sin(std::numbers::pi_v<float> * (t / seconds));
    target->transform().SetLocalScale(base + punch * wave);
    co_await engine::NextFrame{};
  }
  if (target) target->transform().SetLocalScale(base);
}

void Tutorial::ShowTutorial(ETutorTypeTarget typeTarget, const std::string& text) {
  StartRoutine(StartTutorial(m_delayShowBackground, typeTarget, text, true, true));
}

// Fades a hint in over `time` seconds after a fixed delay, then makes the button live. The text is
// taken by value because the routine outlives the caller's string.
engine::Routine Tutorial::StartTutorial(float time, ETutorTypeTarget typeTarget, std::string text, bool isSendEvent,
                                        bool isOnHand) {
  if (typeTarget == ETutorTypeTarget::none) {
    m_target = nullptr;
    m_target3D = nullptr;
  }
  if (engine::Text* label = m_tutorialText.get()) label->text.clear();
  if (engine::Object* frame = m_tutorialObj.get()) frame->SetActive(true);
  if (engine::Object* hand = m_tutorialHand.get()) hand->SetActive(false);
  SetActive(true);
  if (engine::Image* background = m_backgroung.get()) {
    background->color = Transparent(m_colorBackground);
    background->object().SetActive(true);
  }
  co_await engine::WaitSeconds{m_delayStartShowBackground};

  // Only the wire part of the unfinished first step, on level 0, picks its own module; otherwise
  // the target set before is kept.
  if (StoredTutorialStep(m_prefs) <= 0 && m_currentStep == static_cast<int>(ETutorStep::tapToRefuse) &&
      typeTarget == ETutorTypeTarget::bombModules && m_host.get() && m_host->TutorialLevelIndex() == 0) {
    co_await engine::WaitUntil{[this] { return m_host.get() && m_host->FirstModuleToSolve() != nullptr; }};
    // The module of the first card, not the bomb's first module (which may be a decoy).
    m_targetModule = m_host->FirstModuleToSolve();
    // Kept beside the module pointer, so that later frames can test whether the object is still
    // there before they use the module.
    m_targetModuleObject = m_targetModule ? &m_targetModule->object() : nullptr;
  }

  if (engine::Text* label = m_tutorialText.get()) label->text = text;
  m_shownText = text;
  if (isSendEvent) {
    if (m_currentStep == static_cast<int>(ETutorStep::cashboxIncome)) SendEvent("tut_cashbox_start");
    if (m_currentStep == static_cast<int>(ETutorStep::upgradeWorkshop)) SendEvent("tut_location_upgrade_start");
    if (m_currentStep == static_cast<int>(ETutorStep::tapToRefuse)) SendEvent("tut_wire_start");
  }
  // Marks a completion event as owed; AnalyticsTutorialHide() sends it and clears the mark.
  m_ActiveHint = true;
  m_typeTarget = typeTarget;
  if (engine::Object* hand = m_tutorialHand.get()) hand->SetActive(isOnHand);

  // The exit is in the middle, so the pass with f = 1 is still drawn. With a time of 0 the first
  // pass has f = 1 and shows the hint at once, without dividing by zero.
  for (float elapsed = 0.0F;; elapsed += world().time().deltaTime) {
    const float f = time > 0.0F ? std::min(1.0F, elapsed / time) : 1.0F;
    if (engine::Text* label = m_tutorialText.get())
      label->color = engine::Color::Lerp(Transparent(m_colorText), m_colorText, f);
    if (engine::Image* background = m_backgroung.get()) {
      background->color = engine::Color::Lerp(Transparent(m_colorBackground), m_colorBackground, f);
    }
    PlacePointer(typeTarget);
    if (f >= 1.0F) break;
    co_await engine::NextFrame{};
  }
  // A step without a target (the objective) has nothing to tap: its button stays off, so a
  // tap in the middle of the screen cannot cut a wire the player has not been shown yet.
  if (engine::Button* button = m_buttonTutorial.get(); button && typeTarget != ETutorTypeTarget::none) {
    button->object().SetActive(true);
    button->interactable = true;
  }
}

engine::Routine Tutorial::FinishTutorial(float time, bool isStoreStep) {
  // Off before the fade, so a second tap cannot start another finish.
  if (engine::Button* button = m_buttonTutorial.get()) button->interactable = false;
  if (engine::Object* hand = m_tutorialHand.get()) hand->SetActive(false);
  for (float elapsed = 0.0F; elapsed < time; elapsed += world().time().deltaTime) {
    const float f = std::min(1.0F, elapsed / time);
    if (engine::Image* background = m_backgroung.get()) {
      // Each frame fades from the colour already reached, so the alpha falls faster than in a
      // straight line: with f at 0.2, 0.4 and 0.6, a full alpha goes to 0.8, 0.48 and 0.192.
      // Switching the objects off afterwards removes what is left.
      background->color = engine::Color::Lerp(background->color, Transparent(background->color), f);
    }
    if (engine::Text* label = m_tutorialText.get()) {
      label->color = engine::Color::Lerp(label->color, Transparent(label->color), f);
    }
    co_await engine::NextFrame{};
  }
  if (engine::Image* background = m_backgroung.get()) background->object().SetActive(false);
  if (isStoreStep) {
    SetStoredTutorialStep(m_prefs, m_currentStep);
    CheckLifeTimeStep();
  }
  if (engine::Object* frame = m_tutorialObj.get()) frame->SetActive(false);
  m_shownText.clear();
  SetActive(false);
}

// Tries UI rectangle, module and scene object in that order; `undefined` takes the first one set,
// and the other types take their own alone. With no match the frame stays where it was.
void Tutorial::PlacePointer(ETutorTypeTarget typeTarget) {
  const bool any = typeTarget == ETutorTypeTarget::undefined;
  engine::RectTransform* frame = m_tutorialObj ? m_tutorialObj->GetComponent<engine::RectTransform>() : nullptr;
  if (!frame) return;
  if (engine::RectTransform* target = m_target.get(); target && (any || typeTarget == ETutorTypeTarget::target2D)) {
    frame->anchorMin = target->anchorMin;
    frame->anchorMax = target->anchorMax;
    frame->pivot = target->pivot;
    frame->sizeDelta = target->sizeDelta;
    frame->anchoredPosition = target->anchoredPosition;
  } else if (m_targetModuleObject && (any || typeTarget == ETutorTypeTarget::bombModules)) {
    PlaceAtWorld(m_targetModule->GetColliderBounds().center);
  } else if (engine::Object* target = m_target3D.get(); target && (any || typeTarget == ETutorTypeTarget::target3D)) {
    PlaceAtWorld(target->transform().position());
  }
}

void Tutorial::PlaceAtWorld(engine::Vec3 position) {
  engine::RectTransform* frame = m_tutorialObj ? m_tutorialObj->GetComponent<engine::RectTransform>() : nullptr;
  engine::Camera* camera = engine::Camera::main(world());
  if (!frame || !camera) return;
  // Viewport coordinates run from 0 to 1 across the view, as anchors do across the parent, so a
  // point at (0.5, 0.25) becomes both anchors. With the anchors equal, the frame keeps its own
  // size.
  const engine::Vec3 viewport = camera->WorldToViewportPoint(position);
  frame->anchorMin = {viewport.x, viewport.y};
  frame->anchorMax = {viewport.x, viewport.y};
  frame->pivot = {0.5F, 0.5F};
  frame->anchoredPosition = {0.0F, 0.0F};
}

// ---- finishing -------------------------------------------------------------------------------------

void Tutorial::HideTutorial() {
  StartRoutine(FinishTutorial(m_delayHideBackground, true));
  AnalyticsTutorialHide();
}

void Tutorial::AnalyticsTutorialHide() {
  if (!m_ActiveHint) return;
  if (m_currentStep == static_cast<int>(ETutorStep::cashboxIncome)) SendEvent("tut_cashbox_completed");
  if (m_currentStep == static_cast<int>(ETutorStep::upgradeWorkshop)) SendEvent("tut_location_upgrade_completed");
  if (m_currentStep == static_cast<int>(ETutorStep::tapToRefuse)) SendEvent("tut_wire_completed");
  m_ActiveHint = false;
}

void Tutorial::HideTutorialForce() {
  // First, so that a running fade or the hand-following loop cannot change the screen again after
  // it is cleared.
  StopAllRoutines();
  if (engine::Button* button = m_buttonTutorial.get()) button->object().SetActive(false);
  if (engine::Object* frame = m_tutorialObj.get()) frame->SetActive(false);
  if (engine::Image* background = m_backgroung.get()) background->object().SetActive(false);
  m_shownText.clear();
  // The step is off the screen: nothing may keep reporting it as active.
  SetActive(false);
  AnalyticsTutorialHide();
  CheckLifeTimeStep();
}

void Tutorial::OffTutorialObj(bool isStoreStep) {
  if (isStoreStep && StoredTutorialStep(m_prefs) < m_currentStep) {
    SetStoredTutorialStep(m_prefs, m_currentStep);
    CheckLifeTimeStep();
  }
  if (ITutorialHost* host = m_host.get()) host->EnableAutoHint();
  if (engine::Object* frame = m_tutorialObj.get()) frame->SetActive(false);
  m_shownText.clear();
}

void Tutorial::OnDemineClick() {
  HideTutorialForce();
  // Stored after HideTutorialForce(), whose own check would otherwise remove the step before the
  // module is defused.
  SetStoredTutorialStep(m_prefs, m_currentStep);
  ITutorialHost* host = m_host.get();
  ModuleClass* module = host ? host->FirstModuleToSolve() : nullptr;
  if (!module) {
    engine::log::Warning("Tutorial: no module to defuse for the player");
    return;
  }
  module->Demine();
  CheckLifeTimeStep();
}

ModuleClass* Tutorial::RemovablePartToSolve() const {
  ITutorialHost* host = m_host.get();
  if (!host) return nullptr;
  ModuleClass* found = nullptr;
  int count = 0;
  for (ModuleClass* module : host->TutorialModules()) {
    if (module && module->moduleType == ModuleType::RemovablePart) {
      found = module;
      ++count;
    }
  }
  // None and two or more are both refused: the hand points at a single part, and with several
  // `found` would be just the last one.
  if (count != 1) {
    engine::log::Warning("Tutorial: the bomb has {} removable parts to solve, not one; the step has no target", count);
    return nullptr;
  }
  return found;
}

void Tutorial::OnDemineClickButton() {
  if (ModuleClass* part = RemovablePartToSolve()) part->Demine();
}

void Tutorial::StartStepSecond() {
  if (m_removed || m_currentStep != static_cast<int>(ETutorStep::useButtonBomb)) return;
  StartRoutine(StepSecond());
}

engine::Routine Tutorial::StepSecond() {
  co_await engine::WaitUntil{[this] { return m_host.get() && !m_host->TutorialModules().empty(); }};
  m_targetModule = RemovablePartToSolve();
  m_targetModuleObject = m_targetModule ? &m_targetModule->object() : nullptr;
  if (!m_targetModule) co_return;
  m_typeTarget = ETutorTypeTarget::bombModules;
  if (engine::Object* frame = m_tutorialObj.get()) frame->SetActive(true);
  if (engine::Object* hand = m_tutorialHand.get()) hand->SetActive(true);
  if (engine::Button* button = m_buttonTutorial.get()) {
    button->object().SetActive(true);
    button->interactable = true;
  }
  // The bomb may still be settling on the table: the hand follows the part each frame.
  while (m_targetModuleObject && m_tutorialObj && m_tutorialObj->activeSelf()) {
    PlaceAtWorld(m_targetModule->GetColliderBounds().center);
    co_await engine::NextFrame{};
  }
}

void Tutorial::OnButton() {
  if (m_buttonAction == kDemine) {
    OnDemineClick();
  } else if (m_buttonAction == kDemineButton) {
    // Defused before the step is stored, as storing it can remove this step.
    OnDemineClickButton();
    OffTutorialObj(true);
  } else if (m_buttonAction == kOff) {
    OffTutorialObj(true);
  } else {
    HideTutorial();
  }
}

// ---- helpers ---------------------------------------------------------------------------------------

void Tutorial::SendEvent(const char* name) {
  // Without an analytics instance the event is dropped and the step goes on.
  if (OmbrixAdsAnalytics* analytics = OmbrixAdsAnalytics::Instance()) {
    analytics->CustomEvent(name, {}, AnalyticsType::AppMetrica);
  }
}

std::string Tutorial::Localised(const std::string& key) const {
  return m_localization ? m_localization->Translate(key) : key;
}

std::string Tutorial::ShownText() const {
  return IsShowing() ? m_shownText : std::string();
}

std::string Tutorial::TargetPath() const {
  if (!IsShowing()) return {};
  if (m_punchedCard) return m_punchedCard->Path();
  // Same order as in PlacePointer(), so the path names what the hand is placed on.
  const bool any = m_typeTarget == ETutorTypeTarget::undefined;
  if (m_target && (any || m_typeTarget == ETutorTypeTarget::target2D)) return m_target->object().Path();
  if (m_targetModuleObject && (any || m_typeTarget == ETutorTypeTarget::bombModules)) {
    return m_targetModuleObject->Path();
  }
  if (m_target3D && (any || m_typeTarget == ETutorTypeTarget::target3D)) return m_target3D->Path();
  return {};
}

bool Tutorial::IsShowing() const {
  return !m_removed && m_tutorialObj && m_tutorialObj->activeInHierarchy();
}

bool Tutorial::IsButtonLive() const {
  const engine::Button* button = m_buttonTutorial.get();
  return IsShowing() && button && button->object().activeInHierarchy() && button->IsInteractable();
}

DEFUSE_COMPONENT_TYPE(Tutorial)

}  // namespace game
