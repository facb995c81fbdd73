#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"

namespace engine {
class Object;
struct MeshBounds;
}  // namespace engine

namespace game {

class ICameraRigBlend;

/// What a workshop scale run moves besides the bomb's scale.
struct WorkshopScaleTargets {
  /// The workshop table point the bomb is snapped onto (may be null).
  engine::Object* tableTag = nullptr;
  /// The rig's transition look-at point, kept on the bomb (may be null).
  engine::Object* lookAt = nullptr;
};

/// Shrinks the bomb onto the workshop table while the camera flies to the workshop, and
/// grows it back while the camera returns, in step with the camera rig's blend.
///
/// A run waits for the rig to exist and to start blending, then sets the bomb's local
/// scale along the blend (start scale at its beginning, end scale at its end). On the way
/// to the workshop (`startGameplay` off) it also keeps the bomb on the table point and the
/// rig's look-at point on the bomb each frame. When the blend is over it sets the end
/// scale and either turns the bomb's animator back on (back to gameplay) or snaps the bomb
/// onto the table a last time.
///
/// A camera blend may never come (the workshop shown without a camera move, or a rig that
/// is already at its shot): a run that sees no blend begin within `m_blendWaitSeconds` of
/// real time ends as if the blend had finished, so the bomb never stays shrunk with its
/// animator off. A new run stops the one before it, which would otherwise go on fighting
/// over the bomb's scale.
class WorkshopBombScaler : public engine::Component {
  DEFUSE_COMPONENT(WorkshopBombScaler)

 public:
  /// Longest wait, in seconds of real time, for a camera blend to begin.
  float m_blendWaitSeconds = 1.0F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_blendWaitSeconds", &WorkshopBombScaler::m_blendWaitSeconds);
  }

  /// The uniform scale that fits `bomb` into the box `target`: with B the union of the
  /// bomb's active renderers' bounds, the smallest over the axes of
  /// target.size × baseScale / B.size, on all three axes. (1, 1, 1) without a bomb;
  /// `baseScale` when the bomb has nothing drawn to measure. Axes on which the bomb is flat
  /// are left out.
  [[nodiscard]] static engine::Vec3 GetTargetScale(const engine::Object* bomb, const engine::Bounds& target,
                                                   engine::Vec3 baseScale);
  /// The same with the target box given as a renderer's bounds.
  [[nodiscard]] static engine::Vec3 GetTargetScale(const engine::Object* bomb, const engine::MeshBounds& target,
                                                   engine::Vec3 baseScale);
  /// The union of the world bounds of the active, enabled renderers under `object`; false
  /// when there are none.
  static bool RendererBounds(const engine::Object& object, engine::MeshBounds& out);

  /// Starts the scale-by-camera run on `bomb` from `startScale` to `endScale`, following
  /// `rig`, which must stay alive until the run ends or is stopped. Stops a previous run.
  void Run(engine::Object& bomb, const ICameraRigBlend& rig, engine::Vec3 startScale, engine::Vec3 endScale,
           bool startGameplay, WorkshopScaleTargets targets = {});
  /// Stops a running run where it is.
  void Stop();
  [[nodiscard]] bool running() const { return m_run.running(); }

  /// A run cut short by deactivation ends at once as if its blend were over.
  void OnDisable() override;

 private:
  struct Job {
    engine::Ref<engine::Object> bomb;
    engine::Ref<engine::Object> tableTag;
    engine::Ref<engine::Object> lookAt;
    const ICameraRigBlend* rig = nullptr;
    engine::Vec3 startScale{1.0F};
    engine::Vec3 endScale{1.0F};
    bool startGameplay = false;
  };

  engine::Routine Scale(Job job);
  static void FollowTable(const Job& job);
  static void Finish(const Job& job);

  engine::RoutineHandle m_run;
  Job m_job;
};

}  // namespace game
