/*
 * Passes the string and its style to the renderer as a single draw item, and estimates the
 * string's size from character and line counts alone.
 */
#include "engine/ui/text.h"

#include <algorithm>

namespace engine {

DEFUSE_COMPONENT_TYPE(Text)

void Text::AppendDrawItems(const std::array<Vec2, 4>& corners, Color drawColor, float pixelsPerUnit,
                           std::vector<UiDrawItem>& out) const {
  if (text.empty()) return;
  UiDrawItem item;
  std::copy(corners.begin(), corners.end(), item.corners);
  item.color = drawColor;
  item.text = text;
  item.fontSize = fontSize * pixelsPerUnit;
  item.alignment = alignment;
  item.bold = bold;
  out.push_back(std::move(item));
}

Vec2 Text::PreferredSize() const {
  if (text.empty()) return Vec2(0.0F);
  int lines = 1;
  int column = 0;
  int widest = 0;
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '\n') {
      ++lines;
      column = 0;
    } else if ((byte & 0xC0U) != 0x80U) {  // count code points, not UTF-8 continuation bytes
      widest = std::max(widest, ++column);
    }
  }
  // "AB\nC" at font size 10 has a widest line of 2 and 2 lines, giving 11 by 24.
  return {static_cast<float>(widest) * 0.55F * fontSize, static_cast<float>(lines) * 1.2F * fontSize};
}

}  // namespace engine
