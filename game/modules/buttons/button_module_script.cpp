#include "game/modules/buttons/button_module_script.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "game/app/profile/user.h"
#include "game/modules/base/color_letter_mark.h"
#include "game/modules/base/i_module_host.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ButtonModuleScript)

namespace {

// The pressed cap while a hold is in progress: a dim magenta, alpha included.
const engine::Color kHoldingCapColor{0.6F, 0.0F, 0.6F, 0.6F};

void SetVisible(const engine::Ref<engine::Object>& ref, bool visible) {
  if (engine::Object* o = ref.get()) o->SetActive(visible);
}

}  // namespace

void ButtonModuleScript::Inject(engine::Container& container) {
  if (User* user = container.TryResolve<User>()) m_user = user;
}

void ButtonModuleScript::Awake() {
  ModuleClass::Awake();
  moduleType = haveToHold ? ModuleType::HoldButton : ModuleType::Button;

  const std::vector<engine::Object*> looks = GetPartStates();
  partState.assign(looks.begin(), looks.end());
  ShowAllPressesNeeded();

  if (!materialsToChangeColor.empty()) {
    if (engine::MeshRenderer* cap = materialsToChangeColor[0].get()) {
      imageColor = cap->material.color;
      ColorLetterMark::Attach(object(), colorName, imageColor, cap);
    }
  }
  if (usedState) {
    SetPressedCapColor(ReleasedCapColor());
    if (engine::ParticleSystem* particles = pressParticles.get()) particles->startColor = imageColor;
    SetVisible(usedState, false);
  }
  if (engine::MeshRenderer* bar = holdProgressionBar.get()) bar->object().SetActive(false);
  CreateInteractionArray();
}

std::vector<engine::Object*> ButtonModuleScript::GetPartStates() const {
  std::vector<engine::Object*> looks;
  if (const engine::Object* parent = partStates.get()) {
    for (size_t i = 0; i < parent->childCount(); ++i) looks.push_back(parent->GetChild(i));
  }
  return looks;
}

void ButtonModuleScript::CreateInteractionArray() {
  SetInteractionArray({&object()});
}

// ---- per frame ----------------------------------------------------------------------------------

void ButtonModuleScript::Update() {
  if (!haveToHold) {
    ModuleClass::Update();
    return;
  }
  // A hold button keeps the common activity rules, and also stops while the instruction
  // panel covers the bomb: nothing may be worked through the panel.
  const IModuleHost* h = host();
  const bool workable = IsPlaying() && !h->inGameInstructions();
  if (moduleActive) {
    if (workable) {
      HoldVerification();
    } else {
      DeactivateModule();
    }
    return;
  }
  if (!completed && workable) StartModule();
}

void ButtonModuleScript::HoldVerification() {
  IModuleHost* h = host();
  if (!h) return;
  // Another module holds the input: this one sees nothing, like every tap module.
  if (h->holdingModule()) return;

  engine::World& w = world();
  const engine::Input& input = w.input();
  const double now = w.time().time;

  bool released = false;
  bool abandoned = false;
  if (input.touchCount() == 0) {
    const engine::Vec2 pointer = input.mousePosition();
    if (input.GetMouseButtonDown(0) && !m_pressStarted && PressIsOnButton(pointer)) {
      clickStartTime = now;
      clickStartPosition = engine::Vec3(pointer, 0.0F);
      clickStarted = true;
      m_pressStarted = true;
      m_pressByTouch = false;
      m_pressStartTime = now;
      HoldingButton(true);
    }
    if (input.GetMouseButtonUp(0) && m_pressStarted && !m_pressByTouch) {
      clickEndTime = now;
      clickEndPosition = engine::Vec3(pointer, 0.0F);
      clickTime = static_cast<float>(clickEndTime - clickStartTime);
      engine::log::Info("{0}", std::fabs(clickTime - timeToHold));
      clickStarted = false;
      released = true;
    }
  } else {
    const engine::Touch& touch = input.GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began && !m_pressStarted && PressIsOnButton(touch.position)) {
      startTouchTime = now;
      touchStartPosition = engine::Vec3(touch.position, 0.0F);
      touchstarted = true;
      m_pressStarted = true;
      m_pressByTouch = true;
      m_pressStartTime = now;
      HoldingButton(true);
    } else if (m_pressStarted && m_pressByTouch) {
      if (touch.phase == engine::TouchPhase::Ended) {
        endTouchTime = now;
        touchEndPosition = engine::Vec3(touch.position, 0.0F);
        touchTime = static_cast<float>(endTouchTime - startTouchTime);
        touchstarted = false;
        released = true;
      } else if (touch.phase == engine::TouchPhase::Canceled) {
        // The system took the finger away: no release to judge.
        abandoned = true;
      }
    }
  }

  if (released) {
    // Compared as float, the limit's type, so that a hold of exactly the limit fails
    // whatever the clock reads: the hold must be strictly longer.
    const float duration = static_cast<float>(now - m_pressStartTime);
    m_pressStarted = false;
    if (duration > timeToHold) holdedCorrectly = true;
    Use();
    HoldingButton(false);
  } else if (abandoned) {
    AbandonHold();
  }
  UpdateHoldingFeedback();
}

void ButtonModuleScript::HoldingButton(bool isHolding) {
  SetPressedCapColor(isHolding ? kHoldingCapColor : ReleasedCapColor());
  if (engine::AudioSource* audio = holdButtonAudio.get()) {
    if (isHolding && !audio->isPlaying() && SoundOn()) audio->Play();
    if (!isHolding && audio->isPlaying()) audio->Stop();
  }
  if (!holdedCorrectly) {
    const int count = static_cast<int>(partState.size());
    ShowLook(count - std::max(numberOfTapsNeeded, 1), !isHolding);
    SetVisible(usedState, isHolding);
  }
  // Holding is the puzzle itself, so it leaves the host's input alone: the countdown keeps
  // running while the finger stays down.
}

void ButtonModuleScript::UpdateHoldingFeedback() {
  engine::MeshRenderer* bar = holdProgressionBar.get();
  if (!m_pressStarted) {
    if (bar) bar->object().SetActive(false);
    if (moduleActive) {
      holdingTime = 0.0F;
      SetHoldingTimeText(HoldingTimeText());
    }
    return;
  }
  if (bar) bar->object().SetActive(true);
  holdingTime += world().time().deltaTime;
  if (!ready) {
    if (holdingTime > timeToHold) {
      ready = true;
      PlayCompletionEffect();
      SetHoldingTimeText(kHeldLongEnoughText);
      if (bar) {
        // Should the ring show again while the hold goes on, it shows full.
        bar->material.SetFloat(kCutoffProperty, 0.001F);
        bar->object().SetActive(false);
      }
    } else {
      SetHoldingTimeText(fmt::format("{:.1f}", holdingTime));
      const float r = holdingTime / timeToHold;
      // The ring opens fully only at the end: a first frame with nothing held yet shows a
      // sliver rather than a full ring.
      const float cutoff = std::clamp(r > 0.0F ? 1.0F - r : 0.00999999F, 0.001F, 0.999F);
      if (bar) bar->material.SetFloat(kCutoffProperty, cutoff);
    }
  }
  if (engine::AudioSource* audio = holdButtonAudio.get()) audio->pitch = std::clamp(holdingTime * 0.5F, 0.0F, 1.0F);
}

void ButtonModuleScript::PlayCompletionEffect() {
  if (completionEffect) StartRoutine(FlashCompletionEffect());
}

engine::Routine ButtonModuleScript::FlashCompletionEffect() {
  SetVisible(completionEffect, true);
  co_await engine::WaitSeconds{0.5};
  SetVisible(completionEffect, false);
}

// ---- presses ----------------------------------------------------------------------------------------

void ButtonModuleScript::Interact(engine::Object& hit) {
  ModuleClass::Interact(hit);
  Use();
  HideTip();
}

void ButtonModuleScript::Use() {
  if (haveToHold && !holdedCorrectly) {
    // Too short a hold: the module only fails, which costs nothing; it restarts next frame.
    FailedModule();
    return;
  }
  if (covered) {
    // Lifting the cover is a press of its own and consumes none of the button's.
    covered = false;
    if (engine::Animator* animator = coverAnimator.get()) animator->SetTrigger("Open");
    return;
  }
  const int count = static_cast<int>(partState.size());
  if (numberOfTapsNeeded >= 1) {
    ShowLook(count - numberOfTapsNeeded, false);
    --numberOfTapsNeeded;
  } else {
    ShowLook(count - 1, false);
  }
  engine::ParticleSystem* particles = pressParticles.get();
  if (numberOfTapsNeeded > 0) {
    ShowLook(count - numberOfTapsNeeded, true);
    if (particles) particles->Play();
    return;
  }
  if (usedState) {
    SetVisible(usedState, true);
    if (haveToHold) SetPressedCapColor(ReleasedCapColor());
  }
  if (particles) particles->Play();
  if (IModuleHost* h = host()) h->PlayButtonSound();
  CompletedModule();
  if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
}

// ---- activity -----------------------------------------------------------------------------------------

void ButtonModuleScript::DeactivateModule() {
  ModuleClass::DeactivateModule();
  AbandonHold();
}

void ButtonModuleScript::OnDisable() {
  AbandonHold();
}

void ButtonModuleScript::AbandonHold() {
  if (m_pressStarted) {
    m_pressStarted = false;
    clickStarted = false;
    touchstarted = false;
    HoldingButton(false);
    UpdateHoldingFeedback();
  }
}

void ButtonModuleScript::ResetModule() {
  ModuleClass::ResetModule();
  AbandonHold();
  // Back to the state the button was created in: all presses needed, first look shown.
  holdedCorrectly = false;
  holdingTime = 0.0F;
  SetVisible(usedState, false);
  ShowAllPressesNeeded();
  SetPressedCapColor(ReleasedCapColor());
  if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(true);
}

ModuleLooks ButtonModuleScript::GetLooks() const {
  ModuleLooks looks = ModuleClass::GetLooks();
  looks.color = imageColor;
  looks.colorName = colorName;
  if (const auto* mark = GetComponent<ColorLetterMark>()) looks.colorLetter = mark->shownLetter();
  // A hold button's card names it by its colour's name.
  if (haveToHold) looks.text = colorName;
  return looks;
}

SolveHint ButtonModuleScript::GetSolveHint() const {
  SolveHint hint = ModuleClass::GetSolveHint();
  if (!haveToHold || hint.steps.empty()) return hint;
  // The hold time itself is not shown; the read-out saying so is.
  SolveStep& hold = hint.steps.front();
  hold.verb = SolveVerb::Hold;
  if (const engine::TextMesh* readout = holdingTimeTxt.get()) hold.readout = readout->object().Path();
  hold.until = kHeldLongEnoughText;
  return hint;
}

// ---- helpers ---------------------------------------------------------------------------------------------

engine::MeshRenderer* ButtonModuleScript::PressedCap() const {
  return materialsToChangeColor.size() > 1 ? materialsToChangeColor[1].get() : nullptr;
}

void ButtonModuleScript::SetPressedCapColor(engine::Color color) {
  if (engine::MeshRenderer* cap = PressedCap()) cap->material.color = color;
}

engine::Color ButtonModuleScript::ReleasedCapColor() const {
  return engine::Color{imageColor.r * 0.2F, imageColor.g * 0.2F, imageColor.b * 0.2F, 1.0F};
}

void ButtonModuleScript::ShowAllPressesNeeded() {
  numberOfTapsNeeded = static_cast<int>(partState.size());
  for (size_t i = 0; i < partState.size(); ++i) ShowLook(static_cast<int>(i), i == 0);
}

void ButtonModuleScript::ShowLook(int index, bool visible) {
  if (index < 0 || index >= static_cast<int>(partState.size())) return;
  SetVisible(partState[static_cast<size_t>(index)], visible);
}

void ButtonModuleScript::SetHoldingTimeText(const std::string& text) {
  if (engine::TextMesh* readOut = holdingTimeTxt.get()) readOut->text = text;
}

std::string ButtonModuleScript::HoldingTimeText() const {
  if (ready && m_pressStarted) return "OK";
  return fmt::format("{:.1f}", holdingTime);
}

bool ButtonModuleScript::PressIsOnButton(engine::Vec2 pointer) const {
  const auto hit = RaycastFromScreen(engine::Vec3(pointer, 0.0F));
  return hit && hit->object == &object();
}

bool ButtonModuleScript::SoundOn() const {
  return !m_user || m_user->GetUserModel().SoundEnabled;
}

}  // namespace game
