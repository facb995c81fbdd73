#pragma once

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/rewards/ui_3d_object.h"

namespace game {

/// One gift box of the gift window: its animator ("reset", "forceIdle", "open"), the holder
/// of the revealed gift's model, the opening particles and the caption of what it held.
class GiftItem : public engine::Component {
  DEFUSE_COMPONENT(GiftItem)

 public:
  engine::Ref<engine::Animator> animator;
  engine::Ref<UI3DObject> reward3DObject;
  engine::Ref<engine::ParticleSystem> openGiftParticleSystem;
  engine::Ref<engine::Text> rewardText;
  /// Seconds the opening animation takes before the gift is revealed.
  float openDuration = 0.6F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("animator", &GiftItem::animator)("reward3DObject", &GiftItem::reward3DObject)(
        "openGiftParticleSystem", &GiftItem::openGiftParticleSystem)("rewardText", &GiftItem::rewardText)(
        "openDuration", &GiftItem::openDuration);
  }
};

}  // namespace game
