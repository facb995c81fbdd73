#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
struct RaycastHit;
}  // namespace engine

namespace game {

/// The moving key's draggable key. While the close-up is on (`Focused`), a press on its
/// grip (`m_keyView`) grabs it and holds all input, so the countdown stands still; the key
/// then follows the pointer sideways, its slide root (`m_keyMovingRoot`) kept between the
/// x of `m_from` and of `m_to` in the key's own frame. Letting go releases the hold.
class MovingKeyObject : public engine::Component {
  DEFUSE_COMPONENT(MovingKeyObject)

 public:
  // ---- scene data -------------------------------------------------------------------------
  /// Moved along the key's local x.
  engine::Ref<engine::Object> m_keyMovingRoot;
  /// The grip a press must hit.
  engine::Ref<engine::Object> m_keyView;
  /// Their x bound the slide (the key's local frame).
  engine::Vec3 m_from{0.0F};
  engine::Vec3 m_to{0.0F};

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_keyMovingRoot", &MovingKeyObject::m_keyMovingRoot)("m_keyView", &MovingKeyObject::m_keyView)(
        "m_from", &MovingKeyObject::m_from)("m_to", &MovingKeyObject::m_to);
  }

  [[nodiscard]] bool Focused() const { return m_focused; }
  /// Leaving the close-up lets go of a held key (and of the input hold).
  void SetFocused(bool focused);
  [[nodiscard]] engine::Vec3 From() const { return m_from; }
  [[nodiscard]] engine::Vec3 To() const { return m_to; }
  [[nodiscard]] bool isDrag() const { return m_isDrag; }

  void Update() override;

  /// The first thing under the pointer, seen from the main camera.
  [[nodiscard]] std::optional<engine::RaycastHit> ReturnClickedObject(engine::Vec2 pointer) const;
  /// Puts the slide root at local x `x`, kept within the slide's bounds.
  void SlideTo(float x);
  /// The slide's bounds, lower first.
  [[nodiscard]] float MinX() const;
  [[nodiscard]] float MaxX() const;

 private:
  void SetDrag(bool drag);

  bool m_focused = false;
  bool m_isDrag = false;
  /// The slide root's screen position (its depth above all) when it was grabbed.
  engine::Vec3 m_screenPosition{0.0F};
  /// From the point under the pointer to the slide root, in world space, at the grab.
  engine::Vec3 m_offset{0.0F};
};

}  // namespace game
