#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Animator;
class Camera;
}  // namespace engine

namespace game {

/// The animator parameters of a flying item's appearance. The float
/// "appearance_anim_duration" is the length of the authored appearance clip; the item
/// writes "appearance_anim_speed" so that the clip lasts the duration it is asked for.
struct FlyItemAnimatorKeys {
  static constexpr const char* kShowItem = "show_item";
  static constexpr const char* kAppearanceAnimDuration = "appearance_anim_duration";
  static constexpr const char* kAppearanceAnimSpeed = "appearance_anim_speed";
};

/// One item of a reward flight: it pops up where it was spawned and then flies along a
/// quadratic Bézier curve to its target. The pending finish callback always runs exactly
/// once: on arrival, or with the item when it is destroyed before arriving.
class FlyItemToUI : public engine::Component {
  DEFUSE_COMPONENT(FlyItemToUI)

 public:
  using FinishCallback = std::function<void(FlyItemToUI&)>;

  engine::Ref<engine::Animator> m_Animator;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_Animator", &FlyItemToUI::m_Animator);
  }

  /// After `delay` seconds, plays the appearance clip so that it lasts `duration` seconds.
  void ShowAppearanceAnimation(float delay, float duration);
  /// Flies to `finishPosition`: waits `delay` seconds, then follows the curve for
  /// `duration` seconds and lands exactly on the target. The curve bends sideways by an
  /// offset drawn from `flyOffsetPositions` (first component in [x, z], second in [y, w])
  /// in a frame built from the flight direction and the camera's forward axis. A new
  /// flight replaces `onFinished` of an earlier one without running it.
  void ShowFlyAnimation(const engine::Camera& gameCamera, engine::Vec3 finishPosition, engine::Vec4 flyOffsetPositions,
                        float delay, float duration, FinishCallback onFinished);

  /// Runs the pending finish callback now, if there is one.
  void RunPendingFinish();
  [[nodiscard]] bool HasPendingFinish() const { return static_cast<bool>(OnPrevFinished); }

  /// The last flight's curve points, for inspection.
  [[nodiscard]] engine::Vec3 StartPosition() const { return m_StartPosition; }
  [[nodiscard]] engine::Vec3 OffsetPosition() const { return m_OffsetPosition; }
  [[nodiscard]] engine::Vec3 FinishPosition() const { return m_FinishPosition; }

  /// The quadratic Bézier point of (p0, control, p1) at t, clamped to [0, 1].
  [[nodiscard]] static engine::Vec3 Bezier(engine::Vec3 p0, engine::Vec3 control, engine::Vec3 p1, float t);
  /// The curve's control point: halfway from `start` to `finish`, moved by `offset`
  /// expressed in the frame (cross(forward, dir), dir, forward), dir being the flight
  /// direction.
  [[nodiscard]] static engine::Vec3 ControlPoint(engine::Vec3 start, engine::Vec3 finish, engine::Vec3 cameraForward,
                                                 engine::Vec2 offset);

  /// True while the item's own destruction is under way (its finish callback may then run
  /// and must not destroy it a second time).
  [[nodiscard]] bool IsBeingDestroyed() const { return m_beingDestroyed; }

  void OnDestroy() override;

 private:
  engine::Routine Appear(float delay, float duration);
  engine::Routine Fly(engine::Vec3 control, engine::Vec3 finish, float delay, float duration);

  FinishCallback OnPrevFinished;
  engine::RoutineHandle m_appearance;
  engine::RoutineHandle m_flight;
  engine::Vec3 m_StartPosition{0.0F};
  engine::Vec3 m_OffsetPosition{0.0F};
  engine::Vec3 m_FinishPosition{0.0F};
  bool m_beingDestroyed = false;
};

}  // namespace game
