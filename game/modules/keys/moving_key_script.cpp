/*
 * Runs a sliding-key lock as a close-up that is entered, worked in and left. Interact picks a
 * pose, and the routine FocusTransition moves the bomb, fades the cover and only then switches the
 * key on. Update watches for a press beside the bomb or for level marks and starts the same
 * routine the other way. While it runs, m_focusIsChangingNow keeps Interact and Update from
 * starting another. The survey at the end slides the key through its range without physics to find
 * faults in the content.
 */
#include "game/modules/keys/moving_key_script.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/camera/camera.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"
#include "game/levels/bomb/bomb_info.h"
#include "game/modules/base/i_module_host.h"
#include "game/modules/keys/key_pointer.h"

namespace game {

DEFUSE_COMPONENT_TYPE(MovingKeyScript)

namespace {

/// The angle between two rotations in radians, whichever way round they are written.
float AngleBetween(engine::Quat a, engine::Quat b) {
  // A quaternion and its negative are the same turn, so the sign of the dot product is dropped.
  // The cap at 1 keeps rounding from pushing acos out of its range, which would give NaN. For
  // turns 90 degrees apart the dot product is 0.707, acos gives 0.785 and the result is 1.571.
  const float d = std::min(1.0F, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
  return 2.0F * std::acos(d);
}

/// Where a ray enters an axis-aligned box (its distance along the ray), if it does.
std::optional<float> RayEntersBox(engine::Vec3 origin, engine::Vec3 direction, engine::Vec3 min, engine::Vec3 max) {
  // Starting at 0 leaves out boxes behind the origin and gives distance 0 when the origin is
  // inside the box.
  float near = 0.0F;
  float far = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(direction[axis]) < 1e-8F) {
      if (origin[axis] < min[axis] || origin[axis] > max[axis]) return std::nullopt;
      continue;
    }
    float t0 = (min[axis] - origin[axis]) / direction[axis];
    float t1 = (max[axis] - origin[axis]) / direction[axis];
    // A ray can meet the max face first: from y 1 with direction -1 into a box from -0.5 to 0.5,
    // t0 is 1.5 and t1 is 0.5 until they are swapped.
    if (t0 > t1) std::swap(t0, t1);
    near = std::max(near, t0);
    far = std::min(far, t1);
    if (near > far) return std::nullopt;
  }
  return near;
}

}  // namespace

// ---- lifecycle ----------------------------------------------------------------------------------

void MovingKeyScript::Awake() {
  ModuleClass::Awake();
  m_isFirstFocus = true;
  if (!m_rootCollider) m_rootCollider = GetComponent<engine::BoxCollider>();
  EnableRootCollider(true);
  CreateInteractionArray();
  m_focused = false;
  if (MovingKeyObject* key = m_key.get()) key->SetFocused(false);
  // Bad content is loaded anyway, and told (the slide's own checks are the validator's).
  if (m_focusSettings.empty()) engine::log::Error("[MovingKeyScript] {0} has no close-up pose", object().Path());
  if (!m_key || !m_key->m_keyMovingRoot || !m_key->m_keyView) {
    engine::log::Error("[MovingKeyScript] {0} has no key to slide", object().Path());
  }
}

void MovingKeyScript::Start() {
  ModuleClass::Start();
  m_parent = GetComponentInParent<BombInfo>(true);
}

void MovingKeyScript::CreateInteractionArray() {
  SetInteractionArray({&object()});
}

void MovingKeyScript::EnableRootCollider(bool enabled) {
  if (engine::BoxCollider* root = m_rootCollider.get()) root->SetEnabled(enabled);
}

// ---- the close-up ---------------------------------------------------------------------------------

void MovingKeyScript::Interact(engine::Object& hit) {
  ModuleClass::Interact(hit);
  if (m_focusIsChangingNow || m_focused) return;
  if (!CheckTool(Tool::Hand)) return;
  if (!m_parent) m_parent = GetComponentInParent<BombInfo>(true);
  const engine::Quat bombRotation =
      m_parent ? m_parent->transform().localRotation() : engine::Quat(1.0F, 0.0F, 0.0F, 0.0F);
  const int index = ClosestFocusIndex(bombRotation);
  if (index < 0) {
    engine::log::Error("[MovingKeyScript] {0} has no close-up pose", object().name);
    return;
  }
  StartFocusTransition(m_focusSettings[static_cast<size_t>(index)], true, false);
}

int MovingKeyScript::ClosestFocusIndex(engine::Quat bombRotation) const {
  int best = -1;
  float bestAngle = 0.0F;
  for (size_t i = 0; i < m_focusSettings.size(); ++i) {
    const float angle = AngleBetween(engine::QuatFromEulerDegrees(m_focusSettings[i].bombRotation), bombRotation);
    constexpr float kSameAngle = 1e-4F;  // poses written in degrees carry rounding
    // A later pose must win by more than the tolerance: after an angle of 0.5, one of 0.49995 is
    // not below 0.4999, so the earlier index stays.
    if (best < 0 || angle < bestAngle - kSameAngle) {
      best = static_cast<int>(i);
      bestAngle = angle;
    }
  }
  return best;
}

void MovingKeyScript::StartFocusTransition(const KeyFocusSettings& settings, bool entering, bool completing) {
  // Set before the routine starts, so that DropCloseUp can tell a way in, which it cuts short,
  // from a way out, which it lets finish.
  m_transitionEntering = entering;
  StartRoutine(FocusTransition(settings, entering, completing));
}

void MovingKeyScript::SetCoverAlpha(const KeyFocusSettings& settings, float alpha) {
  engine::MeshRenderer* cover = settings.halfCylinder.get();
  if (!cover) return;
  engine::Color c = cover->material.GetColor("_Color");
  c.a = std::clamp(alpha, 0.0F, 1.0F);
  cover->material.SetColor("_Color", c);
}

void MovingKeyScript::SetCoverShown(const KeyFocusSettings& settings, bool shown) {
  if (engine::MeshRenderer* cover = settings.halfCylinder.get()) cover->object().SetActive(shown);
}

// The settings are taken by value because the routine outlives the call that starts it: a
// reference could point to the caller's temporary, or to m_currentFocusSettings, which is reset
// before the routine ends.
engine::Routine MovingKeyScript::FocusTransition(KeyFocusSettings settings, bool entering, bool completing) {
  m_focusIsChangingNow = true;
  if (entering) {
    SetLockRotation(true);
    // Remembered so that leaving, or ResetFocus, brings back the cover that this pose hid.
    m_currentFocusSettings = settings;
    ApplyPosition(settings.bombPosition, m_applyFocusTime);
    ApplyRotation(settings.bombRotation, m_applyFocusTime);
    ChangeBombCameraView(settings.cameraFov, m_applyFocusTime);
  } else {
    // The key is let go first, so that a drag cannot shift the marks during the wait and the way
    // back.
    if (MovingKeyObject* key = m_key.get()) key->SetFocused(false);
    if (completing) {
      for (Rod& rod : m_rods) rod.SetIndicatorColor(m_indicatorSuccessColor);
      co_await engine::WaitSeconds{0.3};
    }
    // The cover was deactivated at the end of the way in, so it has to be active again for its
    // fade to show.
    SetCoverShown(settings, true);
    ResetPosition(m_applyFocusTime);
    ResetBombCameraView(m_applyFocusTime);
  }
  // With 0.5 seconds and frames of 0.2, the passes run at 0, 0.2 and 0.4, so on the way in the
  // alpha goes 1, 0.6, 0.2 before the cover is hidden below. A time of 0 takes part as 1 and
  // avoids the division.
  for (float elapsed = 0.0F; elapsed <= m_applyFocusTime; elapsed += world().time().deltaTime) {
    const float part = m_applyFocusTime > 0.0F ? elapsed / m_applyFocusTime : 1.0F;
    SetCoverAlpha(settings, entering ? 1.0F - part : part);
    co_await engine::NextFrame{};
  }
  m_focused = entering;
  // The root collider is off during the close-up, so that it does not stop the ray of a press
  // meant for the grip.
  EnableRootCollider(!entering);
  if (entering) {
    // Only the first close-up sets the rods up; later ones find them as they were left.
    if (m_isFirstFocus) {
      InitRods();
      m_isFirstFocus = false;
    }
    if (MovingKeyObject* key = m_key.get()) key->SetFocused(true);
    SetCoverShown(settings, false);
  } else {
    m_currentFocusSettings.reset();
    SetLockRotation(false);
    if (completing) {
      CompletedModule();
      if (IModuleHost* h = host()) h->SetHoldingModule(false);
    }
  }
  // Cleared last, so that taps and pointer handling stay blocked until the rest of the state is
  // settled.
  m_focusIsChangingNow = false;
}

void MovingKeyScript::InitRods() {
  for (Rod& rod : m_rods) {
    rod.Init();
    rod.SetIndicatorColor(m_indicatorDefaultColor);
  }
}

void MovingKeyScript::Update() {
  ModuleClass::Update();
  if (!m_focused || m_focusIsChangingNow || completed) return;
  engine::World& w = world();
  const KeyPointer pointer = KeyPointer::Read(w.input());
  const IModuleHost* h = host();
  const bool pressCounts = pointer.pressed && IsPlaying() && h && !h->inGameInstructions();
  if (pressCounts && PressIsBesideBomb(pointer.position)) {
    StartFocusTransition(m_currentFocusSettings.value_or(KeyFocusSettings{}), false, false);
    return;
  }
  if (!pointer.held) return;
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(w);
  if (!physics) return;
  // All rods are moved before the marks are compared, or some heights would still belong to an
  // earlier frame.
  for (Rod& rod : m_rods) rod.RefreshPosition(*physics);
  if (MarksLevel()) StartFocusTransition(m_currentFocusSettings.value_or(KeyFocusSettings{}), false, true);
}

bool MovingKeyScript::PressIsBesideBomb(engine::Vec2 pointer) const {
  engine::World& w = world();
  engine::Camera* camera = engine::Camera::main(w);
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(w);
  if (!camera || !physics) return false;
  const engine::LayerMask bombOnly = engine::GetMask({"Bomb"});
  return !physics->Raycast(camera->ScreenPointToRay(pointer), kBombPressDistance, bombOnly).has_value();
}

std::vector<float> MovingKeyScript::IndicatorHeights() const {
  std::vector<float> heights;
  for (const Rod& rod : m_rods) {
    const engine::Object* mark = rod.indicator.get();
    if (!mark) continue;
    heights.push_back(transform().InverseTransformPoint(mark->transform().position()).y);
  }
  return heights;
}

// Compares the highest mark with the lowest: with a threshold of 0.05, heights of 0.10, 0.12 and
// 0.14 spread by 0.04 and count as level, while 0.10 and 0.16 do not. Rods without a mark are left
// out, and with no marks at all the lock stays shut.
bool MovingKeyScript::MarksLevel() const {
  const std::vector<float> heights = IndicatorHeights();
  if (heights.empty()) return false;
  const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
  return *high - *low <= m_successTreshold;
}

// ---- the end of the level ------------------------------------------------------------------------------

void MovingKeyScript::ResetFocus() {
  ResetPosition(m_applyFocusTime);
  ResetBombCameraView(m_applyFocusTime);
  m_focused = false;
  if (MovingKeyObject* key = m_key.get()) key->SetFocused(false);
  SetLockRotation(false);
  EnableRootCollider(true);
  if (m_currentFocusSettings) {
    SetCoverShown(*m_currentFocusSettings, true);
    SetCoverAlpha(*m_currentFocusSettings, 1.0F);
  }
  m_currentFocusSettings.reset();
}

void MovingKeyScript::DropCloseUp() {
  if (m_focusIsChangingNow && !m_transitionEntering) return;  // on its way out: let it finish
  if (m_focusIsChangingNow) {
    // A close-up still on its way in is called off.
    StopAllRoutines();
    // The stopped routine never reaches its own last line, so the flag is cleared here; left set,
    // it would block every later tap.
    m_focusIsChangingNow = false;
    ResetFocus();
    return;
  }
  if (m_focused) ResetFocus();
}

void MovingKeyScript::DeactivateModule() {
  ModuleClass::DeactivateModule();
  DropCloseUp();
}

// ---- what a player sees and does -------------------------------------------------------------------------

SolveHint MovingKeyScript::GetSolveHint() const {
  SolveHint hint;
  if (completed) return hint;
  SolveStep step;
  if (m_focusIsChangingNow) {
    step.verb = SolveVerb::Wait;
  } else if (!m_focused) {
    step.verb = SolveVerb::Tap;
    step.target = object().Path();
  } else {
    const MovingKeyObject* key = m_key.get();
    step.verb = SolveVerb::Slide;
    step.target = key && key->m_keyView ? key->m_keyView->Path() : object().Path();
  }
  hint.steps.push_back(std::move(step));
  return hint;
}

engine::Json MovingKeyScript::GetVisibleState() const {
  engine::Json view = {{"closeUp", m_focused}};
  engine::World& w = world();
  const engine::Camera* camera = engine::Camera::main(w);
  if (!camera) return view;
  auto screen = [&](engine::Vec3 p) {
    const engine::Vec3 s = camera->WorldToScreenPoint(p);
    return engine::Json::array({s.x, s.y});
  };
  if (m_focused) {
    if (const MovingKeyObject* key = m_key.get()) {
      if (const engine::Object* grip = key->m_keyView.get()) view["grab"] = screen(grip->transform().position());
      // The bounds are in the key's frame, so the key's transform converts them; the slide root's
      // own would move the ends along with it.
      view["slideEnds"] = engine::Json::array({screen(key->transform().TransformPoint({key->MinX(), 0.0F, 0.0F})),
                                               screen(key->transform().TransformPoint({key->MaxX(), 0.0F, 0.0F}))});
      if (const engine::Object* slide = key->m_keyMovingRoot.get())
        view["slideAt"] = screen(slide->transform().position());
    }
  }
  engine::Json rods = engine::Json::array();
  for (const Rod& rod : m_rods) {
    const engine::Object* mark = rod.indicator.get();
    if (!mark) continue;
    const engine::MeshRenderer* r = mark->GetComponent<engine::MeshRenderer>();
    rods.push_back({{"y", camera->WorldToScreenPoint(mark->transform().position()).y},
                    {"color", r ? r->material.color.ToHex().substr(0, 7) : std::string()}});
  }
  view["rods"] = std::move(rods);
  return view;
}

// ---- content checks ------------------------------------------------------------------------------------------

std::optional<engine::Vec3> MovingKeyScript::ToothUnder(const Rod& rod) const {
  const engine::Object* pin = rod.root.get();
  const MovingKeyObject* key = m_key.get();
  const engine::Object* slide = key ? key->m_keyMovingRoot.get() : nullptr;
  if (!pin || !slide) return std::nullopt;
  const engine::Vec3 origin = pin->transform().position();
  const engine::Vec3 down = -pin->transform().up();
  std::optional<float> nearest;
  std::optional<engine::Vec3> point;
  slide->Visit(/*includeInactive=*/false, [&](const engine::Object& part) {
    if (part.tag != KEY_TAG) return true;
    for (const engine::BoxCollider* box : part.GetComponents<engine::BoxCollider>()) {
      const engine::Vec3 o = part.transform().InverseTransformPoint(origin);
      // The direction is left unnormalised, so that t stays a world distance. In a part scaled by
      // 2, a world step of 1 is 0.5 here; a face 0.3 below the pin is 0.15 away, and 0.15 / 0.5
      // gives 0.3 again. That is why t can be compared with the reach and used on the world ray.
      const engine::Vec3 d = part.transform().InverseTransformPoint(origin + down) - o;
      const engine::Vec3 half = box->size * 0.5F;
      const auto t = RayEntersBox(o, d, box->center - half, box->center + half);
      if (!t || *t > Rod::kReach) continue;
      if (!nearest || *t < *nearest) {
        nearest = t;
        point = origin + down * *t;
      }
    }
    return true;
  });
  return point;
}

MovingKeyScript::Survey MovingKeyScript::SurveySlide(float step) {
  Survey survey;
  survey.rodOffKeyAt.resize(m_rods.size());
  MovingKeyObject* key = m_key.get();
  engine::Object* slide = key ? key->m_keyMovingRoot.get() : nullptr;
  if (!slide || m_rods.empty()) return survey;

  // Copies of the rods, so that the module's own rest positions stay as they are.
  std::vector<Rod> rods = m_rods;
  // The copied rods still refer to the same scene objects, so the survey really moves the pins and
  // the slide; their positions are kept here and put back at the end.
  std::vector<engine::Vec3> pinsAt;
  for (Rod& rod : rods) {
    rod.Init();
    pinsAt.push_back(rod.root ? rod.root->transform().localPosition() : engine::Vec3(0.0F));
  }
  const engine::Vec3 slideAt = slide->transform().localPosition();
  auto levelHere = [&](float x, bool record) {
    key->SlideTo(x);
    bool allOn = true;
    // The loop goes on after a rod is found off the key, so that each rod gets its own first gap
    // recorded.
    for (size_t i = 0; i < rods.size(); ++i) {
      const auto surface = ToothUnder(rods[i]);
      if (!surface) {
        allOn = false;
        if (record && !survey.rodOffKeyAt[i]) survey.rodOffKeyAt[i] = x;
      }
      rods[i].RestOn(surface);
    }
    return allOn && MarksLevel();
  };
  // Where the key starts, as content places it (a drag puts the slide root on the slide's line).
  slide->transform().SetLocalPosition(slideAt);
  for (size_t i = 0; i < rods.size(); ++i) rods[i].RestOn(ToothUnder(rods[i]));
  survey.levelAtStart = MarksLevel();
  const float low = key->MinX();
  const float high = key->MaxX();
  // Rounded up so that the spacing never exceeds the step: a slide 0.25 long with step 0.1 gives 3
  // steps, so 4 positions about 0.083 apart, both ends included. The lower limits cover a step of
  // 0 and bounds that coincide.
  const int steps = std::max(1, static_cast<int>(std::ceil((high - low) / std::max(step, 1e-5F))));
  for (int i = 0; i <= steps; ++i) {
    const float x = low + (high - low) * static_cast<float>(i) / static_cast<float>(steps);
    // levelHere has to come first in the condition: it also records the gaps, which must go on
    // after a level position is found.
    if (levelHere(x, true) && !survey.levelAt) survey.levelAt = x;
  }
  slide->transform().SetLocalPosition(slideAt);
  for (size_t i = 0; i < rods.size(); ++i) {
    if (rods[i].root) rods[i].root->transform().SetLocalPosition(pinsAt[i]);
  }
  return survey;
}

std::vector<std::string> MovingKeyScript::ContentProblems() {
  std::vector<std::string> problems;
  if (m_focusSettings.empty()) problems.emplace_back("moving key without a close-up pose (m_focusSettings is empty)");
  const MovingKeyObject* key = m_key.get();
  if (!key || !key->m_keyMovingRoot || !key->m_keyView) {
    problems.emplace_back("moving key without its key (m_key with m_keyMovingRoot and m_keyView)");
    // Without a key there is nothing to survey, and going on would only add a misleading message
    // that the lock cannot be opened.
    return problems;
  }
  if (m_rods.empty()) {
    problems.emplace_back("moving key without rods (m_rods is empty)");
    return problems;
  }
  const Survey survey = SurveySlide();
  for (size_t i = 0; i < survey.rodOffKeyAt.size(); ++i) {
    if (survey.rodOffKeyAt[i]) {
      problems.push_back(
          fmt::format("rod {} has no tooth under it with the key at slide x {:.3f}: the slide "
                      "bounds (m_from, m_to) let the key out from under it",
                      i, *survey.rodOffKeyAt[i]));
    }
  }
  if (survey.levelAtStart) problems.emplace_back("the marks are level where the key starts: the lock opens at once");
  // A position counts only if every rod has a tooth under it, so marks that line up over a gap do
  // not make the lock solvable.
  if (!survey.levelAt) problems.emplace_back("no slide position lines the marks up: the lock cannot be opened");
  return problems;
}

}  // namespace game
