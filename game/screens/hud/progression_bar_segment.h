#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

/// One icon of the progress bar: a number until the bomb comes up, then the mark of the
/// current bomb, then the defused mark.
class ProgressionBarSegment : public engine::Component {
  DEFUSE_COMPONENT(ProgressionBarSegment)
 public:
  /// The mark shown once the icon is current or defused.
  engine::Ref<engine::Object> m_defusedIcon;
  /// Sprites of the mark; empty keeps the image's sprite and lets the colours below tell
  /// the two marks apart.
  std::string m_defusedSprite;
  std::string m_activeSprite;
  engine::Color m_defusedColor{0.30F, 0.85F, 0.45F, 1.0F};
  engine::Color m_activeColor = engine::Color::White();
  engine::Ref<engine::Text> m_segmentLevel;
  engine::Ref<engine::Image> m_icon;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_defusedIcon", &ProgressionBarSegment::m_defusedIcon)(
        "m_defusedSprite", &ProgressionBarSegment::m_defusedSprite)("m_activeSprite",
                                                                    &ProgressionBarSegment::m_activeSprite)(
        "m_defusedColor", &ProgressionBarSegment::m_defusedColor)("m_activeColor",
                                                                  &ProgressionBarSegment::m_activeColor)(
        "m_segmentLevel", &ProgressionBarSegment::m_segmentLevel)("m_icon", &ProgressionBarSegment::m_icon);
  }

  enum class Mark { Number, Active, Defused };

  void SetLevel(int level);
  void SetActive();
  void SetDefused();
  [[nodiscard]] Mark mark() const { return m_mark; }

 private:
  void ShowMark(const std::string& sprite, engine::Color color);

  Mark m_mark = Mark::Number;
};

}  // namespace game
