/*
 * Fills one upgrade panel from a price, where a negative price marks the end of the track and
 * turns the button off.
 */
#include "game/workshop/workshop_price_panel.h"

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/workshop/price_text.h"

namespace game {

DEFUSE_COMPONENT_TYPE(WorkshopPricePanel)

void WorkshopPricePanel::Show(int price, int level, bool video, bool canUpgrade) {
  m_shownPrice = PriceText(price);
  // An offer at the end of a track is ignored: price -1 with video set shows MAX and no badge.
  m_video = video && price >= 0;
  m_canUpgrade = canUpgrade;
  if (engine::Text* text = m_priceText.get()) text->text = m_video ? "FREE" : m_shownPrice;
  if (m_video) m_shownPrice = "FREE";
  if (engine::Text* text = m_levelText.get()) text->text = "LVL " + std::to_string(level);
  if (engine::Object* badge = m_videoBadge.get()) badge->SetActive(m_video);
  // A track at its end keeps its panel but takes no more presses.
  if (engine::Button* button = m_button.get()) button->interactable = price >= 0;
}

}  // namespace game
