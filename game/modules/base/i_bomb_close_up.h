#pragma once

#include "engine/core/math.h"

namespace game {

/// The bomb's side of a module's close-up requests: move the bomb to a position, back to
/// its resting position, or turn it, each over `time` seconds. The bomb implements it and
/// connects itself to every module it carries (ModuleClass::ConnectCloseUp), disconnecting
/// when it deactivates its modules.
class IBombCloseUp {
 public:
  virtual ~IBombCloseUp() = default;
  virtual void ApplyPosition(engine::Vec3 position, float time) = 0;
  virtual void ResetPosition(float time) = 0;
  virtual void ApplyRotation(engine::Quat rotation, float time) = 0;
};

}  // namespace game
