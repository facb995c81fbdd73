/*
 * Switches a progress-bar icon from its number to a tinted mark; SetActive and SetDefused share
 * ShowMark and differ only in sprite, colour and recorded state.
 */
#include "game/screens/hud/progression_bar_segment.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ProgressionBarSegment)

void ProgressionBarSegment::SetLevel(int level) {
  if (engine::Text* text = m_segmentLevel.get()) text->text = std::to_string(level);
}

void ProgressionBarSegment::SetActive() {
  ShowMark(m_activeSprite, m_activeColor);
  m_mark = Mark::Active;
}

void ProgressionBarSegment::SetDefused() {
  ShowMark(m_defusedSprite, m_defusedColor);
  m_mark = Mark::Defused;
}

void ProgressionBarSegment::ShowMark(const std::string& sprite, engine::Color color) {
  if (engine::Object* icon = m_defusedIcon.get()) icon->SetActive(true);
  if (engine::Image* image = m_icon.get()) {
    if (!sprite.empty()) image->sprite = sprite;
    image->color = color;
  }
  // One way: no method here shows the number again, and SetLevel then only changes hidden text.
  if (engine::Text* text = m_segmentLevel.get()) text->object().SetActive(false);
}

}  // namespace game
