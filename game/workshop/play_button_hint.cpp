/*
 * Runs the whole hint from one timestamp, m_nextShowHintTime, the start of the coming or current
 * bounce. Update starts and ends bounces against it, and StopBounce moves it forward.
 */
#include "game/workshop/play_button_hint.h"

#include <cmath>

#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace game {

DEFUSE_COMPONENT_TYPE(PlayButtonHint)

double PlayButtonHint::Now() const {
  return world().time().unscaledTime;  // unscaled: a pause of the game does not stop it
}

void PlayButtonHint::OnEnable() {
  m_restScale = object().transform().localScale();
  m_nextShowHintTime = Now() + m_inactiveTimeToShow;
  m_isBounce = false;
}

void PlayButtonHint::OnDisable() {
  // Without this, a disable in mid-bounce would make the next OnEnable take the enlarged scale as
  // the resting one.
  if (m_isBounce) object().transform().SetLocalScale(m_restScale);
  m_isBounce = false;
}

void PlayButtonHint::StopBounce() {
  m_nextShowHintTime = Now() + m_inactiveTimeToShow;
  if (!m_isBounce) return;
  m_isBounce = false;
  object().transform().SetLocalScale(m_restScale);
}

void PlayButtonHint::Update() {
  const double now = Now();
  if (world().input().GetMouseButtonDown(0)) StopBounce();
  // With waits of 3 and 2 seconds, enabling at 10 bounces from 13 to 15, then again from 18.
  if (m_isBounce && now >= m_nextShowHintTime + m_showTime) StopBounce();
  if (!m_isBounce && m_nextShowHintTime <= now) m_isBounce = true;
  if (m_isBounce) {
    const auto t = static_cast<float>(now - m_nextShowHintTime);
    // The absolute sine keeps the factor between 1 and 1.08, so the button never shrinks below
    // rest.
    object().transform().SetLocalScale(m_restScale * (1.0F + 0.08F * std::fabs(std::sin(t * 6.0F))));
  }
}

}  // namespace game
