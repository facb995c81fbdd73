/*
 * Turns one mouse or touch drag into a pull on a pin. Update starts, drives or deactivates the
 * module according to whether it can be worked on. PullVerification records where the drag began
 * and where it is now, SetObjectPosition turns the two points into pulledValue and a pin position,
 * and CheckCompletion reads pulledValue to complete the module or spring the pin back. m_pulling
 * marks the hold on the input taken at the press, so each way out of a pull must both clear it and
 * call HoldModule(false).
 */
#include "game/modules/mechanical/pull_module_script.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/modules/base/i_module_host.h"
#include "game/modules/base/object_visual_removal.h"

namespace game {

DEFUSE_COMPONENT_TYPE(PullModuleScript)

void PullModuleScript::Awake() {
  ModuleClass::Awake();
  if (engine::Object* pin = pullObject.get()) restPosition = pin->transform().localPosition();
  // On a screen 1080 pixels wide the default share of 0.1 gives 108 pixels. The width is read here
  // and not per drag, so a later resize leaves the threshold as it was.
  pullDistance = static_cast<float>(world().screen().width) * pullScreenPercentage;
  SetInteractionArray({&object()});
}

void PullModuleScript::Update() {
  const IModuleHost* h = host();
  const bool workable = IsPlaying() && !h->inGameInstructions();
  if (moduleActive) {
    if (workable) {
      PullVerification();
    } else {
      DeactivateModule();
    }
    return;
  }
  if (!completed && workable) StartModule();
}

bool PullModuleScript::PressIsOnModule(engine::Vec2 pointer) const {
  const auto hit = RaycastFromScreen(engine::Vec3(pointer, 0.0F));
  // Child objects count as the module, so a press on a part mounted on it starts a pull too.
  return hit && hit->object && (hit->object == &object() || hit->object->IsChildOf(object()));
}

void PullModuleScript::PullVerification() {
  IModuleHost* h = host();
  if (!h) return;
  const engine::Input& input = world().input();
  // The mouse is read only while there are no touches, and m_pullByTouch ties a pull to the kind
  // of input that began it, so a mouse release cannot finish a touch pull.
  if (input.touchCount() == 0) {
    const engine::Vec3 pointer(input.mousePosition(), 0.0F);
    if (input.GetMouseButtonDown(0) && !m_pulling && !h->holdingModule() && PressIsOnModule(input.mousePosition())) {
      m_pulling = true;
      m_pullByTouch = false;
      touchstarted = true;
      touchStartPosition = pointer;
      touchEndPosition = pointer;
      HoldModule(true);
    }
    if (!m_pulling || m_pullByTouch) return;
    touchEndPosition = pointer;
    if (input.GetMouseButtonUp(0)) {
      m_pulling = false;
      touchstarted = false;
      // The last pointer position has to be applied before the verdict, because CheckCompletion
      // judges the pulledValue computed here.
      SetObjectPosition();
      CheckCompletion();
      HoldModule(false);
    } else if (input.GetMouseButton(0)) {
      SetObjectPosition();
    }
    return;
  }
  const engine::Touch& touch = input.GetTouch(0);
  const engine::Vec3 position(touch.position, 0.0F);
  if (touch.phase == engine::TouchPhase::Began) {
    if (!m_pulling && !h->holdingModule() && PressIsOnModule(touch.position)) {
      m_pulling = true;
      m_pullByTouch = true;
      touchstarted = true;
      touchStartPosition = position;
      touchEndPosition = position;
      HoldModule(true);
    }
    return;
  }
  if (!m_pulling || !m_pullByTouch) return;
  if (touch.phase == engine::TouchPhase::Ended) {
    HoldModule(false);
    m_pulling = false;
    touchstarted = false;
    touchEndPosition = position;
    SetObjectPosition();
    CheckCompletion();
  } else if (touch.phase == engine::TouchPhase::Canceled) {
    AbandonPull();
  } else {
    touchEndPosition = position;
    SetObjectPosition();
  }
}

void PullModuleScript::SetObjectPosition() {
  // Only the length of the drag counts, not its direction: 30 pixels across and 40 up make 50.
  // With a pullDistance of 100 that gives t = 0.5, and the pin moves 2.5 units at the default
  // variation of 5. A pullDistance of zero skips the division and shows a full pull.
  pulledValue = glm::distance(engine::Vec2(touchStartPosition), engine::Vec2(touchEndPosition));
  const float t = pullDistance > 0.0F ? std::clamp(pulledValue / pullDistance, 0.0F, 1.0F) : 1.0F;
  if (engine::Object* pin = pullObject.get()) {
    pin->transform().SetLocalPosition(restPosition + pullDirection * t * pulledObjectPositionVariation);
  }
}

void PullModuleScript::ResetObjectPosition() {
  touchStartPosition = engine::Vec3(0.0F);
  touchEndPosition = engine::Vec3(0.0F);
  pulledValue = 0.0F;
  if (engine::Object* pin = pullObject.get()) pin->transform().SetLocalPosition(restPosition);
}

void PullModuleScript::CheckCompletion() {
  // Compares the unclamped length, so a drag of exactly pullDistance shows the pin at full travel
  // and still springs back.
  if (pulledValue > pullDistance) {
    if (engine::Object* pin = pullObject.get()) {
      if (auto* removal = pin->GetComponent<ObjectVisualRemoval>()) {
        removal->RemoveFromPlay();
      } else {
        pin->SetActive(false);
      }
    }
    CompletedModule();
    if (IModuleHost* h = host()) h->PlaySwitchSound();
    return;
  }
  ResetObjectPosition();
}

void PullModuleScript::AbandonPull() {
  // Without this check, deactivating or disabling an idle module would give back a hold it had not
  // taken.
  if (!m_pulling) return;
  m_pulling = false;
  touchstarted = false;
  ResetObjectPosition();
  HoldModule(false);
}

void PullModuleScript::DeactivateModule() {
  ModuleClass::DeactivateModule();
  AbandonPull();
}

void PullModuleScript::OnDisable() {
  AbandonPull();
}

void PullModuleScript::OnDestroy() {
  // Gives back the hold but, unlike AbandonPull, does not move the pin.
  if (m_pulling) {
    m_pulling = false;
    HoldModule(false);
  }
}

void PullModuleScript::ResetModule() {
  ModuleClass::ResetModule();
  AbandonPull();
  // Undoes both ways CheckCompletion can take the pin out, the removal component and the plain
  // SetActive(false).
  if (engine::Object* pin = pullObject.get()) {
    if (auto* removal = pin->GetComponent<ObjectVisualRemoval>()) removal->ResetRemoval();
    pin->SetActive(true);
  }
  // Needed even after AbandonPull, which returns early when no pull is in progress, as after a
  // completed one.
  ResetObjectPosition();
}

SolveHint PullModuleScript::GetSolveHint() const {
  SolveHint hint;
  const engine::Object* to = pullHintTarget.get();
  if (completed || !to) return hint;
  SolveStep drag;
  drag.verb = SolveVerb::Drag;
  drag.target = object().Path();
  drag.to = to->Path();
  hint.steps.push_back(std::move(drag));
  return hint;
}

engine::Json PullModuleScript::GetVisibleState() const {
  engine::Json view = engine::Json::object();
  // Follows the verdict and not the pin's position: a pin dragged to full travel still reads "in"
  // until the release completes the module.
  view["pin"] = completed ? "out" : "in";
  view["pulling"] = m_pulling;
  return view;
}

}  // namespace game
