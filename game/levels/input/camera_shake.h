#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Random;
}

namespace game {

/// Lives on the main camera and shakes it as feedback for a failed step or the time
/// running out.
///
/// For the length of a shake the camera's local x and y are drawn anew every frame,
/// uniformly within ±intensity (around zero: the camera sits at the origin of its rig on
/// those axes), while its local z stays. At the end the camera returns exactly to the local
/// position it had before the shake. A shake asked while another runs replaces it but keeps
/// the position remembered by the first, so overlapping shakes never leave the camera off
/// its place.
class CameraShake : public engine::Component {
  DEFUSE_COMPONENT(CameraShake)

 public:
  template <typename T>
  static void DescribeFields(T& /*t*/) {}

  /// Shakes for `duration` seconds with offsets up to `intensity`, drawing from `random`,
  /// which must outlive the shake (the world's generator does).
  void Shake(float intensity, float duration, engine::Random& random);
  /// Ends any running shake and puts the camera back at its remembered position.
  void StopAll();
  [[nodiscard]] bool shaking() const { return m_shake.running(); }

  void OnDisable() override;

 private:
  engine::Routine Run(float intensity, float duration, engine::Random& random);
  void Restore();

  engine::RoutineHandle m_shake;
  engine::Vec3 m_rest{0.0F};
  bool m_hasRest = false;
};

}  // namespace game
