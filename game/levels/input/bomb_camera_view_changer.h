#pragma once

#include "engine/core/component.h"

namespace engine {
class Camera;
}

namespace game {

/// Lives on the bomb camera and animates its field of view, the "camera view" that
/// modules zoom in with and reset to the value they saw when they started.
///
/// A change runs linearly from the field of view at the moment of the call to the asked
/// view and ends exactly on it. A new change replaces a running one and starts from
/// wherever that one had got to, so a reset asked halfway through a zoom goes back
/// smoothly instead of jumping.
class BombCameraViewChanger : public engine::Component {
  DEFUSE_COMPONENT(BombCameraViewChanger)

 public:
  template <typename T>
  static void DescribeFields(T& /*t*/) {}

  /// Animates the field of view to `view` over `time` seconds (at once when `time` ≤ 0).
  void ChangeBombCameraView(float view, float time);
  /// The camera's current field of view (0 without a camera).
  [[nodiscard]] float View() const;
  /// Stops a running change where it is.
  void Stop();
  [[nodiscard]] bool changing() const { return m_change.running(); }

  /// A change cut short by hiding the camera lands on its target, as if it had run out.
  void OnDisable() override;

 private:
  engine::Routine Change(float from, float to, float time);
  [[nodiscard]] engine::Camera* camera() const;

  engine::RoutineHandle m_change;
  float m_target = 0.0F;
};

}  // namespace game
