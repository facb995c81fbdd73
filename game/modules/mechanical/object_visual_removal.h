#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace game {

/// Makes a part pulled off a bomb (the pull pin, removable parts) fly away and vanish: it
/// leaves its parent keeping its place in the world, then moves along `direction` (in its
/// own axes) at `speed` until it is `distanceFromOrigin` from where it started, or its world
/// z falls below `hudZ`; then it hides. The reset puts it back, shown, under its old parent
/// at the place it had there (on a bomb turned since, its old world place would be wrong).
class ObjectVisualRemoval : public engine::Component {
  DEFUSE_COMPONENT(ObjectVisualRemoval)

 public:
  float distanceFromOrigin = 10.0F;
  /// In the object's own axes.
  engine::Vec3 direction{0.0F, 0.0F, 1.0F};
  /// Units per second.
  float speed = 60.0F;
  float hudZ = 80.0F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("distanceFromOrigin", &ObjectVisualRemoval::distanceFromOrigin)("direction", &ObjectVisualRemoval::direction)(
        "speed", &ObjectVisualRemoval::speed)("hudZ", &ObjectVisualRemoval::hudZ);
  }

  void Awake() override;
  void Update() override;

  /// Starts the flight.
  void RemoveFromPlay();
  /// Back under its parent, where it was when created, shown.
  void ResetRemoval();
  [[nodiscard]] bool removing() const { return m_removing; }
  [[nodiscard]] engine::Vec3 originalPosition() const { return m_originalPosition; }

 private:
  engine::Vec3 m_originalPosition{0.0F};
  /// Where the flight started, and the place under the parent to come back to.
  engine::Vec3 m_flightStart{0.0F};
  engine::Vec3 m_restLocalPosition{0.0F};
  engine::Quat m_restLocalRotation{1.0F, 0.0F, 0.0F, 0.0F};
  engine::Ref<engine::Object> m_originParent;
  bool m_removing = false;
};

}  // namespace game
