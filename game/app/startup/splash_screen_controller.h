#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"

namespace game {

/// The splash shown before the loading screen: an animator whose "show" trigger plays the
/// splash state, which returns to the state named "default" when it is over. The animator
/// runs at 1 / m_screenTime, so a splash state one second long lasts m_screenTime seconds.
class SplashScreenController : public engine::Component {
  DEFUSE_COMPONENT(SplashScreenController)
 public:
  /// The state the animator rests in before and after the splash.
  static constexpr const char* kDefaultState = "default";
  static constexpr const char* kShowTrigger = "show";

  engine::Ref<engine::Animator> m_animator;
  float m_screenTime = 2.5F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_animator", &SplashScreenController::m_animator)("m_screenTime", &SplashScreenController::m_screenTime);
  }

  /// Shows the splash and starts its animation.
  void Initialize();
  /// True while the splash animation plays.
  [[nodiscard]] bool IsShow() const { return m_isShow; }
  /// Hides the splash.
  void DeInitialize();

 private:
  engine::Routine WaitForDefaultState();

  bool m_isShow = false;
};

}  // namespace game
