#pragma once

namespace game {

/// What the bomb's scale change reads of the workshop view's camera rig: whether the view
/// has its rig yet and the progress of the blend between two camera shots. The workshop
/// view implements it; tests use a fake.
class ICameraRigBlend {
 public:
  virtual ~ICameraRigBlend() = default;
  /// The workshop view has its camera rig controller.
  [[nodiscard]] virtual bool HasRig() const = 0;
  /// The rig has an active blend and is blending between two shots.
  [[nodiscard]] virtual bool IsBlending() const = 0;
  /// Seconds the active blend has run.
  [[nodiscard]] virtual float TimeInBlend() const = 0;
  /// Seconds the active blend lasts in all.
  [[nodiscard]] virtual float BlendDuration() const = 0;
};

}  // namespace game
