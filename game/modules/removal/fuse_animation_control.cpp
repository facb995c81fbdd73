/*
 * Lights the fuse at most once: Update polls the part each frame and, when the part is active and
 * has a host, turns the level time into an animation speed and fires the start trigger.
 */
#include "game/modules/removal/fuse_animation_control.h"

#include "engine/core/log.h"
#include "game/modules/base/i_module_host.h"
#include "game/modules/removal/removable_parts_scripts.h"

namespace game {

DEFUSE_COMPONENT_TYPE(FuseAnimationControl)

void FuseAnimationControl::Awake() {
  if (!moduleScript) moduleScript = GetComponent<RemovablePartsScripts>();
}

void FuseAnimationControl::Update() {
  if (active) return;
  const RemovablePartsScripts* part = moduleScript.get();
  if (!part || !part->moduleActive) return;
  const IModuleHost* h = part->host();
  if (!h) return;
  // Set before the level time is checked, so a level without a countdown is settled once too and
  // logs its line once; the returns above leave it false and the next frame tries again.
  active = true;
  const float levelTime = h->levelTime();
  engine::Animator* animator = anim.get();
  if (!(levelTime > 0.0F)) {
    // No countdown (−1): a speed of 1 ÷ −1 would run the fuse backwards from its start.
    animSpeed = 0.0F;
    if (animator) animator->SetFloat(kSpeedParameter, animSpeed);
    engine::log::Info("FuseAnimationControl: no countdown, the fuse on {} stays unlit", part->object().name);
    return;
  }
  // A 120-second level gives 1 / 120, about 0.0083.
  animSpeed = 1.0F / levelTime;
  if (animator) {
    animator->SetFloat(kSpeedParameter, animSpeed);
    animator->speed = animSpeed;
    animator->SetTrigger(kStartTrigger);
  }
  m_burning = true;
}

}  // namespace game
