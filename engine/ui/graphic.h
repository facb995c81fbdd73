#pragma once

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/draw_queue.h"
#include "engine/core/math.h"

namespace engine {

/// Something a canvas draws and pointers can hit. On its own it draws nothing, which makes
/// it an invisible hit area; Image and Text draw.
class Graphic : public Component {
  DEFUSE_COMPONENT(Graphic)
 public:
  Color color = Color::White();
  /// Whether pointers stop at this graphic (and reach the handlers on it and its parents).
  bool raycastTarget = true;

  template <typename T>
  static void DescribeFields(T& t) {
    t("color", &Graphic::color)("raycastTarget", &Graphic::raycastTarget);
  }

  /// A colour multiplier applied on top of `color`, owned by the selectable driving this
  /// graphic (a button's pressed or disabled tint). Not serialised.
  [[nodiscard]] Color tint() const { return m_tint; }
  void SetTint(Color tint) { m_tint = tint; }

  /// color * tint, with the alpha further multiplied by `groupAlpha`.
  [[nodiscard]] Color EffectiveColor(float groupAlpha) const;

  /// Appends what this graphic draws. `corners` are in screen pixels in draw-item order
  /// (lower-left, lower-right, upper-right, upper-left); `pixelsPerUnit` converts canvas
  /// units (font sizes, corner radii) to pixels.
  virtual void AppendDrawItems(const std::array<Vec2, 4>& corners, Color color, float pixelsPerUnit,
                               std::vector<UiDrawItem>& out) const;
  /// The size this graphic would like in a layout (canvas units); zero when it has no opinion.
  [[nodiscard]] virtual Vec2 PreferredSize() const { return Vec2(0.0F); }

 private:
  Color m_tint = Color::White();
};

}  // namespace engine
