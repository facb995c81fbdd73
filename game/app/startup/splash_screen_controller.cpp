/*
 * Plays a timed splash animation and reports whether it is still running. Initialize sets the
 * speed, fires the trigger and starts a routine that polls the animator once a frame; the routine
 * clears m_isShow when the default state is back. DeInitialize ends both early.
 */
#include "game/app/startup/splash_screen_controller.h"

#include "engine/core/log.h"

namespace game {

DEFUSE_COMPONENT_TYPE(SplashScreenController)

void SplashScreenController::Initialize() {
  object().SetActive(true);
  engine::Animator* animator = m_animator.get();
  if (!animator || m_screenTime <= 0.0F) {
    engine::log::Warning("The splash on \"{0}\" has no animator or no screen time; it is skipped.", object().Path());
    m_isShow = false;
    return;
  }
  // With m_screenTime at 2.5 the speed is 0.4; the guard above keeps the divisor positive.
  animator->speed = 1.0F / m_screenTime;
  animator->SetTrigger(kShowTrigger);
  m_isShow = true;
  StartRoutine(WaitForDefaultState());
}

void SplashScreenController::DeInitialize() {
  m_isShow = false;
  StopAllRoutines();
  object().SetActive(false);
}

engine::Routine SplashScreenController::WaitForDefaultState() {
  // The animator leaves "default" in its first update after the trigger, so the check
  // starts a frame later.
  co_await engine::NextFrame{};
  while (true) {
    engine::Animator* animator = m_animator.get();
    // A missing animator also ends the wait, since otherwise m_isShow would stay true.
    if (!animator || animator->GetCurrentStateInfo(0).IsName(kDefaultState)) break;
    co_await engine::NextFrame{};
  }
  m_isShow = false;
}

}  // namespace game
