#pragma once

#include <string>

namespace engine {

/// Implemented by components that react to the named events of animation states (for
/// example "the opening animation has finished"). The animator calls every component on
/// its own object that implements it, in component order, when playback passes an event.
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const std::string& name) = 0;
};

}  // namespace engine
