#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace game {

/// Makes a part taken off the bomb (a battery, a screw, a plate, a pin) fly away and
/// disappear. RemoveFromPlay lifts the part off its parent, keeping where it is in the
/// world, so that it flies on its own course even while the bomb turns; each frame it
/// moves along `direction` (in its own axes) until it is `distanceFromOrigin` away from
/// where it started or has come nearer the camera than `hudZ`, and then hides.
///
/// A part that has landed goes back under its old parent, hidden, so that it goes when the
/// bomb goes; should the bomb go while the part is still in flight, the part goes with it.
/// A part removed while it is not shown does not fly: it stays hidden in its place.
class ObjectVisualRemoval : public engine::Component {
  DEFUSE_COMPONENT(ObjectVisualRemoval)

 public:
  float distanceFromOrigin = 10.0F;
  /// Direction of flight in the part's own axes.
  engine::Vec3 direction{0.0F, 0.0F, 1.0F};
  /// Units per second.
  float speed = 60.0F;
  /// The flight ends once the part's world z is below this.
  float hudZ = 80.0F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("distanceFromOrigin", &ObjectVisualRemoval::distanceFromOrigin)("direction", &ObjectVisualRemoval::direction)(
        "speed", &ObjectVisualRemoval::speed)("hudZ", &ObjectVisualRemoval::hudZ);
  }

  // ---- state ------------------------------------------------------------------------------
  /// World position when the part was created.
  engine::Vec3 originalPosition{0.0F};
  /// Parent when the part was created.
  engine::Ref<engine::Object> m_OriginParentTransform;
  bool removing = false;

  void Awake() override;
  void Update() override;

  /// Starts the flight (again from where the part is now when it is already flying).
  void RemoveFromPlay();
  /// Puts the part back: under its parent, where it was there, shown and at rest.
  void ResetRemoval();
  /// True once the part has been taken off, until it is put back.
  [[nodiscard]] bool IsRemoved() const { return m_removed; }

 private:
  /// Ends a flight: the part hides and goes back under its parent where it now is.
  void Land();
  /// Takes note of the part's parent and place (when it wakes, or when it is removed
  /// before it ever woke).
  void Remember();

  engine::Vec3 m_localPosition{0.0F};
  engine::Quat m_localRotation{1.0F, 0.0F, 0.0F, 0.0F};
  bool m_hadParent = false;
  bool m_removed = false;
  bool m_remembered = false;
};

}  // namespace game
