/*
 * Scales the bomb in step with a camera blend by means of a routine that waits for the blend,
 * samples its progress once a frame and then hands over to Finish. Finish is the shared ending: a
 * completed blend, a wait that ran out, deactivation and a start on an inactive object all go
 * through it. Stop alone leaves the bomb as it is.
 */
#include "game/levels/input/workshop_bomb_scaler.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/levels/bomb/bomb_info.h"
#include "game/levels/input/i_camera_rig_blend.h"

namespace game {

DEFUSE_COMPONENT_TYPE(WorkshopBombScaler)

namespace {

/// Below this a bomb counts as flat along an axis: dividing by it would only blow the
/// scale up without meaning.
constexpr float kFlat = 1e-6F;

engine::Vec3 FitScale(const engine::Object* bomb, engine::Vec3 targetSize, engine::Vec3 baseScale) {
  if (!bomb) return engine::Vec3(1.0F);
  engine::MeshBounds box;
  if (!WorkshopBombScaler::RendererBounds(*bomb, box)) return baseScale;
  const engine::Vec3 size = box.size();
  bool any = false;
  float factor = 0.0F;
  for (int axis = 0; axis < 3; ++axis) {
    if (size[axis] <= kFlat) continue;
    // The measured size already contains the bomb's current scale, so baseScale has to be the
    // scale it was measured at. With sizes (2, 4, 2), base 1 and target (4, 2, 8) the factors are
    // 2, 0.5 and 4, and 0.5 wins.
    const float f = targetSize[axis] * baseScale[axis] / size[axis];
    factor = any ? std::min(factor, f) : f;
    any = true;
  }
  return any ? engine::Vec3(factor) : baseScale;
}

}  // namespace

bool WorkshopBombScaler::RendererBounds(const engine::Object& object, engine::MeshBounds& out) {
  bool any = false;
  for (const engine::MeshRenderer* renderer : object.GetComponentsInChildren<engine::MeshRenderer>()) {
    if (!renderer->enabled()) continue;
    const engine::MeshBounds b = renderer->bounds();
    // The first box replaces whatever the caller passed in, so an uninitialised or reused box does
    // not widen the union.
    out.min = any ? glm::min(out.min, b.min) : b.min;
    out.max = any ? glm::max(out.max, b.max) : b.max;
    any = true;
  }
  return any;
}

engine::Vec3 WorkshopBombScaler::GetTargetScale(const engine::Object* bomb, const engine::Bounds& target,
                                                engine::Vec3 baseScale) {
  return FitScale(bomb, target.size(), baseScale);
}

engine::Vec3 WorkshopBombScaler::GetTargetScale(const engine::Object* bomb, const engine::MeshBounds& target,
                                                engine::Vec3 baseScale) {
  return FitScale(bomb, target.size(), baseScale);
}

void WorkshopBombScaler::Run(engine::Object& bomb, const ICameraRigBlend& rig, engine::Vec3 startScale,
                             engine::Vec3 endScale, bool startGameplay, WorkshopScaleTargets targets) {
  Stop();
  Job job;
  job.bomb.Reset(&bomb);
  job.tableTag.Reset(targets.tableTag);
  job.lookAt.Reset(targets.lookAt);
  job.rig = &rig;
  job.startScale = startScale;
  job.endScale = endScale;
  job.startGameplay = startGameplay;
  if (!object().activeInHierarchy()) {
    // Nothing can follow the camera from here: land where the run would have ended.
    Finish(job);
    return;
  }
  // Kept besides the routine's own copy so that OnDisable can still finish the run once the
  // routine is gone.
  m_job = job;
  m_run = StartRoutine(Scale(job));
}

void WorkshopBombScaler::OnDisable() {
  // Has to be asked before Stop, which clears the handle; without a run, m_job may be empty or
  // already finished.
  if (!m_run.running()) return;
  Stop();
  Finish(m_job);
}

void WorkshopBombScaler::Stop() {
  StopRoutine(m_run);
  m_run = {};
}

void WorkshopBombScaler::FollowTable(const Job& job) {
  engine::Object* bomb = job.bomb.get();
  if (!bomb) return;
  if (const engine::Object* table = job.tableTag.get()) {
    if (BombInfo* info = bomb->GetComponent<BombInfo>()) info->SnapToTable(*table);
  }
  if (engine::Object* lookAt = job.lookAt.get()) lookAt->transform().SetPosition(bomb->transform().position());
}

void WorkshopBombScaler::Finish(const Job& job) {
  engine::Object* bomb = job.bomb.get();
  if (!bomb) return;
  bomb->transform().SetLocalScale(job.endScale);
  if (job.startGameplay) {
    if (engine::Animator* animator = bomb->GetComponent<engine::Animator>()) animator->SetEnabled(true);
  } else {
    FollowTable(job);
  }
}

engine::Routine WorkshopBombScaler::Scale(Job job) {
  const ICameraRigBlend& rig = *job.rig;
  const auto blending = [&rig] { return rig.HasRig() && rig.IsBlending(); };

  const double waitStart = world().time().unscaledTime;
  while (!blending()) {
    // Unscaled time keeps the wait the same length when game time is slowed or paused.
    if (world().time().unscaledTime - waitStart >= m_blendWaitSeconds) {
      Finish(job);
      co_return;
    }
    co_await engine::NextFrame{};
  }

  while (blending()) {
    engine::Object* bomb = job.bomb.get();
    if (!bomb) co_return;
    const float duration = rig.BlendDuration();
    // A blend without length counts as complete, which also avoids dividing by zero.
    const float t = duration > 0.0F ? std::clamp(rig.TimeInBlend() / duration, 0.0F, 1.0F) : 1.0F;
    bomb->transform().SetLocalScale(glm::mix(job.startScale, job.endScale, t));
    // Comes after the scale is set, because the snap rests the bomb on the table by its current
    // size.
    if (!job.startGameplay) FollowTable(job);
    co_await engine::NextFrame{};
  }
  Finish(job);
}

}  // namespace game
