#pragma once

#include <string>

#include "engine/anim/animation_event_receiver.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace game {

/// Sits on the bonus-time banner's animator object and tells the game screen when the
/// banner has finished: the banner's animation raises the state event
/// "OnAnimationCompleted" at its end.
class BonusTimeTextEventListener : public engine::Component, public engine::AnimationEventReceiver {
  DEFUSE_COMPONENT(BonusTimeTextEventListener)
 public:
  static constexpr const char* kCompletedEvent = "OnAnimationCompleted";

  engine::Event<> AnimationCompletedEvent;

  void OnAnimationCompleted() { AnimationCompletedEvent.Invoke(); }
  void OnAnimationEvent(const std::string& name) override;
};

}  // namespace game
