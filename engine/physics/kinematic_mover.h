#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Collider;

/// Moves its object from code (a kinematic body, or a bare collider) without letting it
/// skip a thin trigger volume. Trigger overlaps are only compared once a frame, so a body
/// that travels further in one frame than a border is thick would otherwise pass it
/// unseen; a move here sweeps the way from the old place to the new one and announces
/// every trigger it crossed and does not still touch (enter, then exit, on both objects,
/// as a pass through would). A trigger it ends inside is left to the physics step, which
/// announces it once as usual.
///
/// The object needs a collider of its own (the first one is the one that sweeps).
class KinematicMover : public Component {
  DEFUSE_COMPONENT(KinematicMover)
 public:
  template <typename T>
  static void DescribeFields(T& /*t*/) {}

  /// Moves the object by `worldDelta` now.
  void Translate(Vec3 worldDelta);
  /// Moves the object by `localDelta` in its parent's space.
  void TranslateLocal(Vec3 localDelta);
  /// Triggers crossed without a stay by the moves so far (for tests and diagnostics).
  [[nodiscard]] int passedTriggers() const { return m_passed; }

 private:
  int m_passed = 0;
};

}  // namespace engine
