#pragma once

#include <unordered_map>
#include <unordered_set>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/modules/base/module_class.h"
#include "game/modules/base/trigger_events_without_stay.h"

namespace engine {
class Collider;
}

namespace game {

/// An hourglass (kind HourGlass): balls, each a rigid body, lie in the start chamber of a
/// glass on the bomb; the player turns the bomb until the finish chamber is the lower one
/// and the balls roll through the neck into it. The finish chamber (a trigger relayed by
/// TriggerEventsWithoutStay) counts each of this hourglass's own balls once; any other
/// shape entering it (a ball of another hourglass, a part flying off the bomb) counts for
/// nothing. Once `m_RequiredFinishPercent` of the balls are in, the glass shows its finished
/// look and the module completes. Taps do nothing.
///
/// The balls are children of `m_BallsParentTransform` inside the glass, so they are carried
/// along when the bomb turns, while gravity keeps pulling them down in the world: turned
/// over, they roll to the glass's other end. A counted ball takes `m_FinishDynamicFriction`
/// so that it settles in the chamber.
class HourGlassScript : public ModuleClass {
  DEFUSE_COMPONENT(HourGlassScript)

 public:
  // ---- scene data ---------------------------------------------------------------------------
  engine::Ref<engine::Object> normalVersionMesh;
  engine::Ref<engine::Object> cutVersionMesh;
  /// The glass's front pane: it takes the rays, so the module can be found under the pointer.
  engine::Ref<engine::Object> glassPane;
  /// The finish chamber's trigger.
  engine::Ref<TriggerEventsWithoutStay> m_FinishTriggerEventsWithoutStay;
  /// The start chamber's middle (where the balls lie at first), and the finish chamber's:
  /// which of the two is lower on screen is what a player sees.
  engine::Ref<engine::Object> startChamber;
  engine::Ref<engine::Object> finishChamber;
  /// Its children are the balls.
  engine::Ref<engine::Object> m_BallsParentTransform;
  float m_RequiredFinishPercent = 80.0F;
  float m_StartDynamicFriction = 0.2F;
  float m_FinishDynamicFriction = 1.0F;

  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
    t("normalVersionMesh", &HourGlassScript::normalVersionMesh)("cutVersionMesh", &HourGlassScript::cutVersionMesh)(
        "glassPane", &HourGlassScript::glassPane)(
        "m_FinishTriggerEventsWithoutStay", &HourGlassScript::m_FinishTriggerEventsWithoutStay)(
        "startChamber", &HourGlassScript::startChamber)("finishChamber", &HourGlassScript::finishChamber)(
        "m_BallsParentTransform", &HourGlassScript::m_BallsParentTransform)(
        "m_RequiredFinishPercent", &HourGlassScript::m_RequiredFinishPercent)(
        "m_StartDynamicFriction", &HourGlassScript::m_StartDynamicFriction)(
        "m_FinishDynamicFriction", &HourGlassScript::m_FinishDynamicFriction);
  }

  // ---- state ----------------------------------------------------------------------------------
  int m_BallsCount = 0;
  float m_RequiredFinishPercentRelative = 0.8F;
  double m_StartTime = 0.0;

  HourGlassScript() { moduleType = ModuleType::HourGlass; }

  void Awake() override;
  void OnDestroy() override;
  void SetupModuleLayers() override;
  /// Taps do nothing: the hourglass is worked by turning the bomb.
  void Tap(engine::Vec3 /*screenPosition*/) override {}
  void Interact(engine::Object& /*hit*/) override {}
  void ResetModule() override;
  /// Turn the bomb (upwards drags) while the finish chamber is not clearly the lower one,
  /// then (sideways drags) while the glass faces away; then wait for the balls.
  [[nodiscard]] SolveHint GetSolveHint() const override;
  /// "lower": "start" or "finish" (the chamber lower on screen), "balls" (all of them),
  /// "finished" (balls counted in the finish chamber), "facing" (the glass faces the camera).
  [[nodiscard]] engine::Json GetVisibleState() const override;

  void OnFinishTriggerEventsWithoutStayEntered(engine::Collider& other);
  [[nodiscard]] int FinishedBalls() const { return static_cast<int>(m_FinishedBallsHashSet.size()); }
  /// The finish chamber's height on screen over the start chamber's, in units of their
  /// distance on screen when upright (1: finish straight above, -1: straight below); 0
  /// without a camera.
  [[nodiscard]] float FinishHeightOnScreen() const;

 private:
  /// The ball whose collider `other` is, or nullptr when it is not one of this glass's balls.
  [[nodiscard]] engine::Object* OwnBall(const engine::Collider& other) const;
  void SetBallFriction(engine::Object& ball, float friction) const;
  [[nodiscard]] bool FacesCamera() const;

  std::unordered_map<engine::Object*, engine::Vec3> m_BallsStartPositions;
  std::unordered_set<engine::Object*> m_FinishedBallsHashSet;
  bool m_subscribed = false;
};

}  // namespace game
