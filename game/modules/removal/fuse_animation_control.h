#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/modules/removal/removable_parts_scripts.h"

namespace game {

/// The burning fuse on a removable part: once the part first becomes active (the level is
/// playing), the fuse animation starts ("activateModule") and burns down over one level
/// time: "fuseSpeed" (and the animator's speed, the burn state lasting one second at speed
/// 1) is 1 ÷ the level time. A level without a countdown (level time −1, or any time not
/// above 0) has nothing to burn down to: the fuse stays unlit and "fuseSpeed" is 0.
class FuseAnimationControl : public engine::Component {
  DEFUSE_COMPONENT(FuseAnimationControl)

 public:
  static constexpr const char* kSpeedParameter = "fuseSpeed";
  static constexpr const char* kStartTrigger = "activateModule";

  engine::Ref<engine::Animator> anim;
  /// The part it burns on; the one on the same object when left empty.
  engine::Ref<RemovablePartsScripts> moduleScript;

  template <typename T>
  static void DescribeFields(T& t) {
    t("anim", &FuseAnimationControl::anim)("moduleScript", &FuseAnimationControl::moduleScript);
  }

  // ---- state --------------------------------------------------------------------------------
  float animSpeed = 0.0F;
  /// The fuse has been dealt with (lit, or left unlit for a level without a countdown).
  bool active = false;
  /// True once the fuse burns.
  [[nodiscard]] bool burning() const { return m_burning; }

  void Awake() override;
  void Update() override;

 private:
  bool m_burning = false;
};

}  // namespace game
