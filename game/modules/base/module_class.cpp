/*
 * Runs a module's life: Update starts an unsolved module while the host is in Play, reads taps
 * while it is active and deactivates it when play ends. A tap becomes a ray into the scene, and a
 * hit on a listed part goes to Interact. CompletedModule and FailedModule end the active phase and
 * report through events, to which ReportTo attaches the host; ConnectCloseUp does the same for the
 * bomb's close-ups. Code that needs the controller goes through host(), which may be null.
 */
#include "game/modules/base/module_class.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/modules/base/i_bomb_close_up.h"
#include "game/modules/base/i_module_completed_listener.h"
#include "game/modules/base/i_module_host.h"
#include "game/modules/base/i_module_special_event.h"

namespace game {

// Works on corners, since centres and half sizes can't be merged directly. On one axis, centre 0
// with extent 1 and centre 3 with extent 1 span -1 to 4, giving centre 1.5 and extent 2.5.
void ModuleBounds::Encapsulate(const ModuleBounds& other) {
  const engine::Vec3 lo = glm::min(center - extents, other.center - other.extents);
  const engine::Vec3 hi = glm::max(center + extents, other.center + other.extents);
  center = (lo + hi) * 0.5F;
  extents = (hi - lo) * 0.5F;
}

// ---- host and listeners ------------------------------------------------------------------

void ModuleClass::SetHost(IModuleHost* host) {
  m_host = host;
  m_hostLife = host ? host->HostLife() : std::weak_ptr<char>();
  // An empty watcher reads as expired too, so whether the host gave a real one must be noted now,
  // while it lives. Otherwise host() would take a host without a watcher for a destroyed one.
  m_hostTracked = host && !m_hostLife.expired();
}

IModuleHost* ModuleClass::host() const {
  // An injected host that is gone is no host at all (not the next controller's instance).
  if (m_host && m_hostTracked && m_hostLife.expired()) return nullptr;
  return m_host ? m_host : IModuleHost::instance();
}

void ModuleClass::ReportTo(IModuleHost& reportHost) {
  IModuleHost* target = &reportHost;
  const std::weak_ptr<char> life = reportHost.HostLife();
  // Copied into the handlers with the watcher: a host that gave none is called unconditionally,
  // one that gave a watcher is skipped once it expires.
  const bool tracked = !life.expired();
  // A report reaches the host only while it lives.
  OnCompleted.AddUnique(target, [target, life, tracked](ModuleClass& m) {
    if (!tracked || !life.expired()) target->OnModuleCompleted(m);
  });
  OnFailed.AddUnique(target, [target, life, tracked](ModuleClass& m) {
    if (!tracked || !life.expired()) target->OnModuleFailed(m);
  });
}

// The handlers hold a bare pointer to the bomb, with no watcher as in ReportTo, so the bomb must
// disconnect before it is destroyed.
void ModuleClass::ConnectCloseUp(IBombCloseUp& bomb) {
  IBombCloseUp* target = &bomb;
  OnApplyPosition.AddUnique(target, [target](engine::Vec3 p, float t) { target->ApplyPosition(p, t); });
  OnResetPosition.AddUnique(target, [target](float t) { target->ResetPosition(t); });
  OnApplyRotation.AddUnique(target, [target](engine::Quat q, float t) { target->ApplyRotation(q, t); });
}

void ModuleClass::DisconnectCloseUp(IBombCloseUp& bomb) {
  // The key is the same IBombCloseUp address that ConnectCloseUp subscribed with.
  OnApplyPosition.RemoveOwner(&bomb);
  OnResetPosition.RemoveOwner(&bomb);
  OnApplyRotation.RemoveOwner(&bomb);
}

void ModuleClass::RaiseCompletedState(bool isCompleted) {
  // Direct subscribers hear the state before the decorations. Those are looked up on each call,
  // and entries whose object is gone are skipped.
  onCompletedState.Invoke(isCompleted);
  for (const auto& ref : m_eventCompleted) {
    engine::Object* target = ref.get();
    if (!target) continue;
    for (IModuleCompletedListener* listener : target->GetComponents<IModuleCompletedListener>()) {
      listener->OnModuleCompletedState(isCompleted);
    }
  }
}

bool ModuleClass::IsPlaying() const {
  const IModuleHost* h = host();
  return h && h->currentGameState() == GameState::Play;
}

// ---- lifecycle ------------------------------------------------------------------------------

void ModuleClass::Awake() {
  // Brings the listeners in line with the initial `completed` value before any play.
  RaiseCompletedState(completed);
}

void ModuleClass::Start() {
  moduleActive = false;
}

void ModuleClass::Update() {
  if (moduleActive) {
    // Must come before the instruction check: IsPlaying is false without a host, so host() can be
    // dereferenced in the next branch.
    if (!IsPlaying()) {
      DeactivateModule();
    } else if (host()->inGameInstructions()) {
      // The reopened instruction panel covers the bomb: no press that starts under it may
      // become a tap, including the touch that closes it.
      clickStarted = false;
      touchstarted = false;
    } else {
      TapVerification();
    }
    // Starting and tapping don't share an Update: a module started below reads its first input on
    // the next one.
    return;
  }
  // A module that failed this frame stays inactive until the next one restarts it.
  if (!completed && IsPlaying() && !host()->inGameInstructions()) StartModule();
}

void ModuleClass::StartModule() {
  moduleActive = !completed;
  // Kept for ResetBombCameraView; without a host the earlier value stays.
  if (const IModuleHost* h = host()) m_startCameraView = h->BombCameraView();
  RaiseCompletedState(completed);
}

void ModuleClass::DeactivateModule() {
  moduleActive = false;
}

void ModuleClass::ResetModule() {
  // Active again at once, without passing through StartModule, so the recorded camera view stays
  // and no completion state is raised here.
  moduleActive = true;
  completed = false;
}

SolveHint ModuleClass::GetSolveHint() const {
  SolveHint hint;
  // A completed module returns no steps, which GetPlayerSolveHint takes as a cover that is out of
  // the way.
  if (completed) return hint;
  SolveStep tap;
  tap.verb = SolveVerb::Tap;
  tap.target = object().Path();
  hint.steps.push_back(std::move(tap));
  return hint;
}

// ---- taps ---------------------------------------------------------------------------------------

void ModuleClass::TapVerification() {
  const IModuleHost* h = host();
  // Holding blocks the holder too: while it lasts, StartTap, Tap and EndTap aren't called from
  // here for any module.
  if (!h || h->holdingModule()) return;
  engine::World& w = world();
  const engine::Input& input = w.input();
  const double now = w.time().time;

  // The mouse is read just when there are no touches, so one gesture isn't handled by both
  // branches.
  if (input.touchCount() == 0) {
    const engine::Vec3 pointer(input.mousePosition(), 0.0F);
    if (input.GetMouseButtonDown(0)) {
      clickStartTime = now;
      clickStarted = true;
      clickStartPosition = pointer;
      StartTap(pointer);
    }
    // Not an else: a press and release seen in the same frame give a clickTime of 0 and can still
    // be a tap.
    if (input.GetMouseButtonUp(0)) {
      clickEndTime = now;
      // Compared as float, the type of the limit, so that a press of exactly the limit
      // counts whatever the clock reads.
      clickTime = static_cast<float>(clickEndTime - clickStartTime);
      clickEndPosition = pointer;
      // `clickStarted` turns away a release whose press was dropped, as happens under the
      // instruction panel. Unlike a touch, a click has no distance limit.
      if (clickTime <= tapMaxTime && clickStarted) Tap(pointer);
      // Follows a release whether or not it was a tap, and after Tap, so whatever StartTap began
      // can be ended even when the press lasted too long.
      EndTap(pointer);
      clickStarted = false;
    }
    return;
  }

  // Only the first finger drives modules; further fingers are ignored.
  const engine::Touch& touch = input.GetTouch(0);
  const engine::Vec3 position(touch.position, 0.0F);
  if (touch.phase == engine::TouchPhase::Began) {
    touchstarted = true;
    startTouchTime = now;
    touchStartPosition = position;
    StartTap(position);
  } else if (touch.phase == engine::TouchPhase::Ended) {
    endTouchTime = now;
    touchTime = static_cast<float>(endTouchTime - startTouchTime);
    touchEndPosition = position;
    // Measures start to end in screen units, not the path between: from (100, 100) to (103, 104)
    // is 5, a tap only if tapMaxDistance is above 5. The time, by contrast, may equal its limit.
    const float moved = glm::distance(touchStartPosition, touchEndPosition);
    if (moved < tapMaxDistance && touchTime <= tapMaxTime && touchstarted) Tap(position);
    EndTap(position);
    touchstarted = false;
  }
}

std::optional<engine::RaycastHit> ModuleClass::RaycastFromScreen(engine::Vec3 screenPosition, float maxDistance,
                                                                 engine::LayerMask mask) const {
  engine::World& w = world();
  engine::Camera* camera = engine::Camera::main(w);
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(w);
  // A missing camera or physics world looks to callers like a ray that hit nothing, so one test
  // covers all three.
  if (!camera || !physics) return std::nullopt;
  return physics->Raycast(camera->ScreenPointToRay(screenPosition), maxDistance, mask);
}

void ModuleClass::Tap(engine::Vec3 screenPosition) {
  const auto hit = RaycastFromScreen(screenPosition);
  // One hit is all that is considered: if it isn't a listed part, the tap does nothing and parts
  // behind it aren't tried.
  if (!hit || !hit->object) return;
  // Every entry naming the hit object counts: a part listed twice is worked twice.
  for (size_t i = 0; i < interactableObjects.size(); ++i) {
    // The index and the size read anew each round keep the loop valid if Interact changes the
    // list, which would invalidate iterators.
    if (interactableObjects[i].get() == hit->object) Interact(*hit->object);
  }
}

void ModuleClass::Interact(engine::Object& hit) {
  engine::log::Info("Interacted with: {0}", hit.name);
}

void ModuleClass::SetInteractionArray(const std::vector<engine::Object*>& objects) {
  // Replaces the whole list. Its order matters, because GetInnerPartBounds addresses parts by
  // index.
  interactableObjects.assign(objects.begin(), objects.end());
}

bool ModuleClass::IsInteractable(const engine::Object& candidate) const {
  return std::any_of(interactableObjects.begin(), interactableObjects.end(),
                     [&](const engine::Ref<engine::Object>& r) { return r.get() == &candidate; });
}

// ---- reports ----------------------------------------------------------------------------------------

void ModuleClass::CompletedModule() {
  // Both flags are set before any listener runs, so listeners see a finished module and Update
  // won't start it again.
  moduleActive = false;
  completed = true;
  RaiseCompletedState(true);
  engine::log::Info("Module Completed: {0}", object().name);

  if (specialEventModule) {
    // The crate opens instead; the controller never hears of this completion.
    engine::Object* holder = specialEventObject.get();
    IModuleSpecialEvent* event = holder ? holder->GetComponent<IModuleSpecialEvent>() : nullptr;
    if (event) {
      event->ActivateSpecialEvent();
    } else {
      engine::log::Warning("[ModuleClass] {0} has no special event to activate", object().name);
    }
    return;
  }
  // Without a subscriber the module still counts as completed; just the report is missing.
  if (OnCompleted.Empty()) {
    engine::log::Warning("[ModuleClass] OnCompleted event is null");
    return;
  }
  OnCompleted.Invoke(*this);
}

void ModuleClass::FailedModule() {
  // `completed` is left as it is, so a later Update starts an unsolved module again if the game is
  // still in Play.
  moduleActive = false;
  engine::log::Info("Module Failed");
  if (OnFailed.Empty()) {
    engine::log::Warning("[ModuleClass] OnFailed event is null");
    return;
  }
  OnFailed.Invoke(*this);
}

// ---- controller requests -------------------------------------------------------------------------------

void ModuleClass::HideTip() {
  if (IModuleHost* h = host()) h->HideToolMessage();
}

void ModuleClass::HoldModule(bool holding) {
  if (IModuleHost* h = host()) h->SetHoldingModule(holding);
}

bool ModuleClass::CheckTool(Tool required) {
  const IModuleHost* h = host();
  // Without a host the check runs as if tools were off and the hand were held. A refusal shows the
  // tip itself, so the caller has nothing more to tell the player.
  const bool useTools = h && h->useTools();
  const Tool current = h ? h->tool() : Tool::Hand;
  if (IsToolAccepted(useTools, current, required)) return true;
  ShowTip(required);
  return false;
}

void ModuleClass::ChangeBombCameraView(float distance, float time) {
  if (IModuleHost* h = host()) h->ChangeBombCameraView(distance, time);
}

void ModuleClass::ResetBombCameraView(float time) {
  // Returns to the view recorded by StartModule, so several changes in a row still end at that
  // distance.
  ChangeBombCameraView(m_startCameraView, time);
}

// ---- close-ups and bounds ----------------------------------------------------------------------------------

void ModuleClass::ApplyPosition(engine::Vec3 position, float time) {
  OnApplyPosition.Invoke(position, time);
}

void ModuleClass::ResetPosition(float time) {
  OnResetPosition.Invoke(time);
}

void ModuleClass::ApplyRotation(engine::Vec3 rotation, float time) {
  // Callers pass Euler angles in degrees; subscribers receive a quaternion.
  OnApplyRotation.Invoke(engine::QuatFromEulerDegrees(rotation), time);
}

ModuleBounds ModuleClass::GetInnerPartBounds(int index) const {
  // Failures give a point of zero size instead of an error: the module's position for a bad index
  // or a part that is gone, the part's own position when it has no collider.
  if (index < 0 || index >= GetInnerPartsCount()) return ModuleBounds{transform().position(), engine::Vec3(0.0F)};
  engine::Object* part = interactableObjects[static_cast<size_t>(index)].get();
  if (!part) return ModuleBounds{transform().position(), engine::Vec3(0.0F)};
  const auto* collider = part->GetComponent<engine::Collider>();
  if (!collider) return ModuleBounds{part->transform().position(), engine::Vec3(0.0F)};
  const engine::Bounds b = collider->bounds();
  return ModuleBounds{b.center, b.extents};
}

ModuleBounds ModuleClass::GetColliderBounds() const {
  // Starts from part 0, since a default box could pull in a place where no part is. With no parts,
  // index 0 is out of range and the result is a point at the module.
  ModuleBounds result = GetInnerPartBounds(0);
  for (int i = 1; i < GetInnerPartsCount(); ++i) result.Encapsulate(GetInnerPartBounds(i));
  return result;
}

engine::Json ModuleClass::GetVisibleState() const { return engine::Json::object(); }

SolveHint ModuleClass::GetPlayerSolveHint() const {
  // While the cover has steps left, they are the whole answer; once it has none, the module's own
  // hint is given. The cover is asked for its plain hint, so a cover over the cover isn't
  // followed.
  if (const ModuleClass* c = cover()) {
    SolveHint first = c->GetSolveHint();
    if (!first.steps.empty()) return first;
  }
  return GetSolveHint();
}

}  // namespace game
