#include "game/modules/wires/wire_drawing.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "game/levels/bomb/bomb_info.h"
#include "game/modules/base/i_module_host.h"
#include "game/modules/wires/mesh_drawing.h"

namespace game {

namespace {

/// The primary pointer in this frame: the first finger when the screen is touched, else the
/// mouse's left button.
struct Pointer {
  engine::Vec2 position{0.0F};
  bool pressed = false;
  bool released = false;
};

Pointer ReadPointer(const engine::Input& input) {
  Pointer p;
  if (input.touchCount() > 0) {
    const engine::Touch& touch = input.GetTouch(0);
    p.position = touch.position;
    p.pressed = touch.phase == engine::TouchPhase::Began;
    p.released = touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
    return p;
  }
  p.position = input.mousePosition();
  p.pressed = input.GetMouseButtonDown(0);
  p.released = input.GetMouseButtonUp(0);
  return p;
}

/// The angle between two rotations in radians, whichever way round they are written.
float AngleBetween(engine::Quat a, engine::Quat b) {
  const float d = std::min(1.0F, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
  return 2.0F * std::acos(d);
}

}  // namespace

// ---- lifecycle ----------------------------------------------------------------------------------

void WireDrawing::Awake() {
  ModuleClass::Awake();
  moduleType = ModuleType::WireDrawing;
  // The parts are known from the start so that the bomb can place the module by them.
  InitInteractionPoints();
}

void WireDrawing::Start() {
  ModuleClass::Start();
  if (engine::Light* light = _pointLight.get()) light->SetEnabled(false);
  _meshDrawing = GetComponent<MeshDrawing>();
  if (_meshDrawing) {
    _meshDrawing->CreateMeshParent();
    _meshDrawing->InitMesh();
  } else {
    engine::log::Error("[WireDrawing] {0} has no MeshDrawing", object().name);
  }
  _parent = GetComponentInParent<BombInfo>(true);
}

void WireDrawing::InitInteractionPoints() {
  std::vector<engine::Object*> parts;
  if (engine::Object* points = _pointsParent.get()) {
    for (size_t i = 0; i < points->childCount(); ++i) {
      engine::Object* point = points->GetChild(i);
      point->tag = POINT_TAG;
      parts.push_back(point);
    }
  }
  if (engine::BoxCollider* board = _flatCollider.get()) {
    board->object().tag = FLAT_TRIGGER_TAG;
    parts.push_back(&board->object());
  }
  SetInteractionArray(parts);
}

// ---- the close-up ---------------------------------------------------------------------------------

void WireDrawing::Interact(engine::Object& hit) {
  ModuleClass::Interact(hit);
  // Already in the close-up, a tap on the board must not enter it again: the bomb would
  // take the close-up pose for its resting place.
  if (_focusIsChangingNow || _isSelected) return;
  if (!CheckTool(Tool::Hand)) return;

  if (!_parent) _parent = GetComponentInParent<BombInfo>(true);
  const engine::Quat bombRotation =
      _parent ? _parent->transform().localRotation() : engine::Quat(1.0F, 0.0F, 0.0F, 0.0F);
  const int index = ClosestFocusIndex(bombRotation);
  if (index < 0) {
    engine::log::Error("[WireDrawing] {0} has no close-up pose", object().name);
    return;
  }
  StartFocusTransition(_focusSettings[static_cast<size_t>(index)], true, false);
}

SolveHint WireDrawing::GetSolveHint() const {
  SolveHint hint = ModuleClass::GetSolveHint();
  if (hint.steps.empty()) return hint;
  SolveStep& step = hint.steps.front();
  if (_focusIsChangingNow) {
    step = SolveStep{};
    step.verb = SolveVerb::Wait;
    return hint;
  }
  const engine::Object* points = _pointsParent.get();
  if (!_isSelected || !points || points->childCount() < 2) return hint;
  step.verb = SolveVerb::Drag;
  step.target = points->GetChild(0)->Path();
  step.to = points->GetChild(1)->Path();
  return hint;
}

int WireDrawing::ClosestFocusIndex(engine::Quat bombRotation) const {
  int best = -1;
  float bestAngle = 0.0F;
  for (size_t i = 0; i < _focusSettings.size(); ++i) {
    const float angle = AngleBetween(engine::QuatFromEulerDegrees(_focusSettings[i].bombRotation), bombRotation);
    // Poses written in degrees carry rounding; angles this close count as equal.
    constexpr float kSameAngle = 1e-4F;
    if (best < 0 || angle < bestAngle - kSameAngle) {
      best = static_cast<int>(i);
      bestAngle = angle;
    }
  }
  return best;
}

void WireDrawing::StartFocusTransition(const FocusSettings& settings, bool entering, bool completing) {
  m_transitionEntering = entering;
  StartRoutine(FocusTransition(settings, entering, completing));
}

engine::Routine WireDrawing::FocusTransition(FocusSettings settings, bool entering, bool completing) {
  _focusIsChangingNow = true;
  if (entering) {
    SetLockRotation(true);
    ApplyPosition(settings.bombPosition, _applyFocusTime);
    ApplyRotation(settings.bombRotation, _applyFocusTime);
    ChangeBombCameraView(settings.cameraFov, _applyFocusTime);
  } else {
    ResetPosition(_applyFocusTime);
    ResetBombCameraView(_applyFocusTime);
  }
  co_await engine::WaitSeconds{_applyFocusTime};

  _isSelected = entering;
  if (!entering) {
    SetLockRotation(false);
    _selectedPoint.Reset();
    // Reported only once the bomb is back, so that the next step starts from its rest.
    if (completing) CompletedModule();
  }
  _focusIsChangingNow = false;
}

void WireDrawing::Update() {
  ModuleClass::Update();
  if (!_isSelected || _focusIsChangingNow || completed) return;

  const Pointer pointer = ReadPointer(world().input());
  const IModuleHost* h = host();
  // A held drag can always end, but a new press only counts while the level is played.
  const bool pressCounts = pointer.pressed && IsPlaying() && !h->inGameInstructions();

  if (pressCounts) {
    if (PressIsBesideBomb(pointer.position)) {
      StartFocusTransition(FocusSettings{}, false, false);
      return;
    }
    const auto hit = GetHit();
    if (hit && hit->object && hit->object->tag == POINT_TAG) {
      _selectedPoint = hit->object;
      if (_meshDrawing) _meshDrawing->SetStartState(*hit->object, hit->point);
      SetModuleSelected(true);
    }
  }

  // Only a drag of this module is ended here: a release must not free another module's hold.
  if (pointer.released && _isDrawing) {
    CleanMeshDrawing();
    SetModuleSelected(false);
    return;
  }

  if (_selectedPoint && _isDrawing && _meshDrawing) {
    const auto hit = GetHit();
    const bool onBoard = hit && hit->object && (hit->object->tag == FLAT_TRIGGER_TAG || hit->object->tag == POINT_TAG);
    if (!onBoard) {
      // Off the board the wire is lost at once; the drag stays held until the release.
      CleanMeshDrawing();
      return;
    }
    if (_meshDrawing->IsCanDraw(hit->point)) _meshDrawing->Draw(hit->point);
    CheckConnectable(*hit);
  }
}

bool WireDrawing::PressIsBesideBomb(engine::Vec2 pointer) const {
  engine::World& w = world();
  engine::Camera* camera = engine::Camera::main(w);
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(w);
  if (!camera || !physics) return false;
  const engine::LayerMask bombOnly = engine::GetMask({"Bomb"});
  return !physics->Raycast(camera->ScreenPointToRay(pointer), kBombPressDistance, bombOnly).has_value();
}

std::optional<engine::RaycastHit> WireDrawing::GetHit() const {
  engine::World& w = world();
  // The camera showing the bomb now: the module may have started while the loading
  // screen's camera was still the main one (a game started again on this level).
  engine::Camera* camera = engine::Camera::main(w);
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(w);
  if (!camera || !physics) return std::nullopt;
  const engine::Ray ray = camera->ScreenPointToRay(ReadPointer(w.input()).position);
  return physics->Raycast(ray, engine::PhysicsWorld::kInfinity, kTapRaycastMask);
}

void WireDrawing::SetModuleSelected(bool isSelected) {
  HoldModule(isSelected);
  _isDrawing = isSelected;
}

void WireDrawing::CheckConnectable(const engine::RaycastHit& hit) {
  engine::Object* point = hit.object;
  if (!point || point->tag != POINT_TAG || point == _selectedPoint.get()) return;
  if (_meshDrawing) _meshDrawing->DrawToPoint(point->transform().position());
  SetModuleSelected(false);
  EnableLamp();
  StartFocusTransition(FocusSettings{}, false, true);
}

void WireDrawing::EnableLamp() {
  if (engine::MeshRenderer* lamp = _lampMeshRenderer.get()) lamp->material = _lampEnableMaterial;
  if (engine::Light* light = _pointLight.get()) light->SetEnabled(true);
}

void WireDrawing::CleanMeshDrawing() {
  if (_meshDrawing) _meshDrawing->DestroyMeshes();
  _selectedPoint.Reset();
}

// ---- the end of the level ------------------------------------------------------------------------------

void WireDrawing::ResetFocus() {
  ResetPosition(_applyFocusTime);
  ResetBombCameraView(_applyFocusTime);
  _isSelected = false;
  SetLockRotation(false);
}

void WireDrawing::DropCloseUp() {
  if (_isDrawing) {
    CleanMeshDrawing();
    SetModuleSelected(false);
  }
  if (_focusIsChangingNow && m_transitionEntering) {
    // A close-up still on its way in is called off; a way out (perhaps with the completion)
    // is left to finish.
    StopAllRoutines();
    _focusIsChangingNow = false;
    ResetFocus();
    return;
  }
  if (_isSelected) ResetFocus();
}

DEFUSE_COMPONENT_TYPE(WireDrawing)

}  // namespace game
