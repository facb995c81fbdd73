/*
 * Fills and clears the shapes of one card variant: its caption, the tint of its icon and its
 * picture. The icon's colour is remembered before the first tint, so later tints can be undone
 * when the variant is filled again. Each text or image is looked up through its reference and
 * skipped when absent, so a variant may lack one.
 */
#include "game/guidance/instructions/instruction_step_item.h"

#include "engine/core/object.h"
#include "game/guidance/instructions/card_content.h"

namespace game {

void InstructionStepItem::AppendText(const std::string& text) {
  engine::Text* caption = captionText.get();
  if (!caption) return;
  std::string result = caption->text;
  // With "RED" in the caption, adding "blue" gives "RED BLUE"; an empty side adds no stray space.
  if (!result.empty() && !text.empty()) result += ' ';
  result += ToUpperAscii(text);
  caption->text = result;
  caption->object().SetActive(!result.empty());
}

void InstructionStepItem::ClearText() {
  if (engine::Text* caption = captionText.get()) {
    caption->text.clear();
    caption->object().SetActive(false);
  }
}

void InstructionStepItem::ColorImage(engine::Color newColor) {
  if (engine::Image* icon = imageToColor.get()) {
    // Recorded once only: a second tint would otherwise save the first one as the authored colour.
    if (!m_untinted) m_untinted = icon->color;
    icon->color = newColor;
    m_tinted = true;
  }
}

void InstructionStepItem::SetPicture(const std::string& picture) {
  m_picture = picture;
  if (engine::Image* pic = image.get()) {
    pic->sprite = picture;
    pic->object().SetActive(!picture.empty());
  }
}

std::string InstructionStepItem::CaptionText() const {
  const engine::Text* caption = captionText.get();
  return caption && caption->object().activeSelf() ? caption->text : std::string();
}

std::optional<engine::Color> InstructionStepItem::Tint() const {
  const engine::Image* icon = imageToColor.get();
  if (!icon || !m_tinted) return std::nullopt;
  return icon->color;
}

void InstructionStepItem::ResetLooks() {
  if (engine::Image* icon = imageToColor.get(); icon && m_untinted) icon->color = *m_untinted;
  m_tinted = false;
  SetPicture({});
}

engine::Color InstructionStepItem::UntintedColor() const {
  if (m_untinted) return *m_untinted;
  const engine::Image* icon = imageToColor.get();
  return icon ? icon->color : engine::Color::White();
}

void InstructionStepItem::AdoptUntintedColor(const InstructionStepItem& other) {
  // Must come before ColorImage on a copy, which would otherwise record the copied tint as
  // authored.
  m_untinted = other.UntintedColor();
  m_tinted = false;
  if (engine::Image* icon = imageToColor.get()) icon->color = *m_untinted;
}

DEFUSE_COMPONENT_TYPE(InstructionStepItem)

}  // namespace game
