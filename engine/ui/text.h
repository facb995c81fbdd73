#pragma once

#include <string>

#include "engine/core/draw_queue.h"
#include "engine/ui/graphic.h"

namespace engine {

/// A text laid out by the renderer inside the element's rectangle.
class Text : public Graphic {
  DEFUSE_COMPONENT(Text)
 public:
  std::string text;
  /// In canvas units.
  float fontSize = 32.0F;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;

  template <typename T>
  static void DescribeFields(T& t) {
    Graphic::DescribeFields(t);
    t("text", &Text::text)("fontSize", &Text::fontSize)("alignment", &Text::alignment)("bold", &Text::bold);
  }

  void AppendDrawItems(const std::array<Vec2, 4>& corners, Color color, float pixelsPerUnit,
                       std::vector<UiDrawItem>& out) const override;
  /// An estimate from the font size (the renderer measures the real glyphs): average glyph
  /// advance of about 0.55 em per code point, 1.2 em per line.
  [[nodiscard]] Vec2 PreferredSize() const override;
};

}  // namespace engine
