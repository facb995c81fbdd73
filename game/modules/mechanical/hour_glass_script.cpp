/*
 * Runs an hourglass that completes when enough of its balls have fallen into the finish chamber.
 * Awake records the balls and subscribes to the finish trigger; the handler counts each ball once,
 * and on reaching the required share it unsubscribes, swaps the meshes and completes the module.
 * ResetModule puts balls, meshes and subscription back, with m_subscribed keeping track of whether
 * the handler is attached. The hint and the visible state are worked out separately, from how the
 * chambers and the module's front lie to the main camera.
 */
#include "game/modules/mechanical/hour_glass_script.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/modules/base/i_module_host.h"

namespace game {

DEFUSE_COMPONENT_TYPE(HourGlassScript)

namespace {

// The finish chamber counts as clearly lower once it is this far below the start chamber,
// in units of their upright distance on screen (about 35 degrees from straight below).
constexpr float kClearlyLower = -0.8F;

/// The name of the bomb a module sits on (its topmost ancestor), for error messages.
std::string BombOf(const engine::Object& o) {
  const engine::Object* top = &o;
  while (top->parent() != nullptr) top = top->parent();
  return top->name;
}

void SetLayerRecursively(engine::Object& o, int layer) {
  o.SetLayer(layer);
  for (size_t i = 0; i < o.childCount(); ++i) SetLayerRecursively(*o.GetChild(i), layer);
}

}  // namespace

// Prepares the glass for play: the recorded positions are both the list of valid balls and the
// places ResetModule returns them to, so this has to run while the balls are still where they
// start.
void HourGlassScript::Awake() {
  ModuleClass::Awake();
  m_StartTime = world().time().time;
  m_BallsStartPositions.clear();
  m_BallsCount = 0;
  if (engine::Object* parent = m_BallsParentTransform.get()) {
    m_BallsCount = static_cast<int>(parent->childCount());
    for (size_t i = 0; i < parent->childCount(); ++i) {
      engine::Object* ball = parent->GetChild(i);
      if (!ball->GetComponent<engine::Collider>()) continue;
      m_BallsStartPositions[ball] = ball->transform().localPosition();
      SetBallFriction(*ball, m_StartDynamicFriction);
    }
  }
  // Turns the percentage into a fraction, 70 into 0.7, to compare with finished balls over all
  // balls.
  m_RequiredFinishPercentRelative = m_RequiredFinishPercent * 0.01F;
  if (m_BallsStartPositions.empty()) {
    // Content the validator refuses, loaded anyway: the glass never completes, and says so.
    engine::log::Error("HourGlass: bomb {0} module {1} has no balls; it can never complete", BombOf(object()),
                       object().name);
  }
  if (glassPane) SetInteractionArray({glassPane.get()});
  // The flag keeps the handler from being attached twice, here and in ResetModule.
  if (TriggerEventsWithoutStay* finish = m_FinishTriggerEventsWithoutStay.get(); finish && !m_subscribed) {
    finish->onTriggerEntered.AddUnique(this, [this](engine::Collider& other) { OnFinishTriggerEventsWithoutStayEntered(other); });
    m_subscribed = true;
  }
  if (engine::Object* cut = cutVersionMesh.get()) cut->SetActive(false);
}

void HourGlassScript::OnDestroy() {
  // The handler captures this object, so it must not stay attached to the trigger once the object
  // is gone.
  if (TriggerEventsWithoutStay* finish = m_FinishTriggerEventsWithoutStay.get(); finish && m_subscribed) {
    finish->onTriggerEntered.RemoveOwner(this);
  }
  m_subscribed = false;
}

void HourGlassScript::SetupModuleLayers() {
  ModuleClass::SetupModuleLayers();
  // The whole module gets its layer first and the balls' node second; the other way round, balls
  // lying beneath the module would lose their own layer.
  SetLayerRecursively(object(), engine::layers::kHourglass);
  if (engine::Object* balls = m_BallsParentTransform.get()) SetLayerRecursively(*balls, engine::layers::kHourglassBall);
}

// Climbs from the collider to the ancestor directly under the balls' node. Anything that reaches
// the root without passing that node, such as a ball of another hourglass, gives null, and so does
// a child that Awake did not record.
engine::Object* HourGlassScript::OwnBall(const engine::Collider& other) const {
  const engine::Object* parent = m_BallsParentTransform.get();
  if (!parent) return nullptr;
  // A ball is a direct child of the balls' node; its collider sits on it or below it.
  for (engine::Object* o = &const_cast<engine::Collider&>(other).object(); o; o = o->parent()) {  // NOLINT
    if (o->parent() == parent) return m_BallsStartPositions.contains(o) ? o : nullptr;
  }
  return nullptr;
}

void HourGlassScript::SetBallFriction(engine::Object& ball, float friction) const {
  for (engine::Collider* collider : ball.GetComponents<engine::Collider>()) collider->material.dynamicFriction = friction;
}

void HourGlassScript::OnFinishTriggerEventsWithoutStayEntered(engine::Collider& other) {
  if (completed || m_BallsCount <= 0) return;
  engine::Object* ball = OwnBall(other);
  // Inserting into the set fails for a ball already counted, so one that leaves the chamber and
  // falls in again does not count twice.
  if (!ball || !m_FinishedBallsHashSet.insert(ball).second) return;
  SetBallFriction(*ball, m_FinishDynamicFriction);
  const float fraction = static_cast<float>(m_FinishedBallsHashSet.size()) / static_cast<float>(m_BallsCount);
  // The tolerance of about 0.000001 lets an exact hit count despite rounding: with 10 balls and 70
  // percent, the seventh gives 7/10, which may differ from 70 * 0.01 in the last digits.
  const bool enough = fraction > m_RequiredFinishPercentRelative ||
                      std::fabs(fraction - m_RequiredFinishPercentRelative) <= std::numeric_limits<float>::epsilon() * 8.0F;
  if (!enough) return;
  // Detached before completing, so balls that keep falling no longer reach this handler;
  // ResetModule attaches it again.
  if (TriggerEventsWithoutStay* finish = m_FinishTriggerEventsWithoutStay.get()) finish->onTriggerEntered.RemoveOwner(this);
  m_subscribed = false;
  if (engine::Object* normal = normalVersionMesh.get()) normal->SetActive(false);
  if (engine::Object* cut = cutVersionMesh.get()) cut->SetActive(true);
  engine::log::Warning("CompletedModule(); Time = {0}", world().time().time - m_StartTime);
  CompletedModule();
  if (IModuleHost* h = host()) h->PlayWireCutSound();
}

void HourGlassScript::ResetModule() {
  ModuleClass::ResetModule();
  if (engine::Object* normal = normalVersionMesh.get()) normal->SetActive(true);
  if (engine::Object* cut = cutVersionMesh.get()) cut->SetActive(false);
  for (auto& [ball, position] : m_BallsStartPositions) {
    ball->transform().SetLocalPosition(position);
    if (auto* body = ball->GetComponent<engine::Rigidbody>()) {
      // Without clearing both velocities, the balls would carry the motion of their fall into the
      // new attempt.
      body->SetVelocity(engine::Vec3(0.0F));
      body->SetAngularVelocity(engine::Vec3(0.0F));
    }
    SetBallFriction(*ball, m_StartDynamicFriction);
  }
  // Emptied so that the same balls can count again in the next attempt.
  m_FinishedBallsHashSet.clear();
  if (TriggerEventsWithoutStay* finish = m_FinishTriggerEventsWithoutStay.get(); finish && !m_subscribed) {
    finish->onTriggerEntered.AddUnique(this, [this](engine::Collider& other) { OnFinishTriggerEventsWithoutStayEntered(other); });
    m_subscribed = true;
  }
}

// Gives the finish chamber's height relative to the start chamber as a share of their distance,
// from -1 (straight below on screen) to 1 (straight above). With the chambers 2 units apart and
// the finish 1.8 lower along the camera's up axis, the result is -0.9. A missing camera or
// chamber, or two chambers at the same point, gives 0, which also avoids a division by zero.
float HourGlassScript::FinishHeightOnScreen() const {
  engine::Camera* camera = engine::Camera::main(const_cast<HourGlassScript*>(this)->world());  // NOLINT
  const engine::Object* start = startChamber.get();
  const engine::Object* finish = finishChamber.get();
  if (!camera || !start || !finish) return 0.0F;
  const engine::Vec3 a = start->transform().position();
  const engine::Vec3 b = finish->transform().position();
  const float upright = glm::distance(a, b);
  if (upright <= 0.0F) return 0.0F;
  // Screen height differences, measured as world heights seen by the camera: the camera's
  // up axis, so that a tilted view does not matter.
  const engine::Vec3 up = camera->transform().up();
  return glm::dot(b - a, up) / upright;
}

bool HourGlassScript::FacesCamera() const {
  engine::Camera* camera = engine::Camera::main(const_cast<HourGlassScript*>(this)->world());  // NOLINT
  if (!camera) return true;
  // Modules face their local -Z; the camera looks along its +Z.
  const engine::Vec3 front = -transform().forward();
  // Front and view direction have to oppose each other: an unrotated module has its front along
  // -Z, and a camera looking along +Z gives -1, so it faces the camera.
  return glm::dot(front, camera->transform().forward()) < 0.0F;
}

SolveHint HourGlassScript::GetSolveHint() const {
  SolveHint hint;
  if (completed) return hint;
  SolveStep step;
  step.target = object().Path();
  // Tipping the glass comes before turning its front: at -0.5 the finish is lower but not clearly
  // so, and the hint still asks for a turn. Without a camera the height is 0, which leads here as
  // well.
  if (FinishHeightOnScreen() > kClearlyLower) {
    step.verb = SolveVerb::Turn;
    step.to = "up";
  } else if (!FacesCamera()) {
    step.verb = SolveVerb::Turn;
    step.to = "left";
  } else {
    step.verb = SolveVerb::Wait;
  }
  hint.steps.push_back(std::move(step));
  return hint;
}

engine::Json HourGlassScript::GetVisibleState() const {
  engine::Json view = engine::Json::object();
  // Goes by the sign alone, unlike the hint's stricter limit, so at -0.5 this already says
  // "finish"; a height of exactly 0 counts as "start".
  view["lower"] = FinishHeightOnScreen() < 0.0F ? "finish" : "start";
  view["balls"] = m_BallsCount;
  view["finished"] = FinishedBalls();
  view["facing"] = FacesCamera();
  return view;
}

}  // namespace game
