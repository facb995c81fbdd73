/*
 * Forwards the banner animator's kCompletedEvent to the subscribers of AnimationCompletedEvent and
 * drops other names.
 */
#include "game/screens/hud/bonus_time_text_event_listener.h"

namespace game {

DEFUSE_COMPONENT_TYPE(BonusTimeTextEventListener)

void BonusTimeTextEventListener::OnAnimationEvent(const std::string& name) {
  if (name == kCompletedEvent) OnAnimationCompleted();
}

}  // namespace game
