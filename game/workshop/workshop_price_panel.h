#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class Object;
class Text;
}  // namespace engine

namespace game {

/// One upgrade track's panel in the room: its button, the price, the track's level and
/// the video badge shown while the track carries a rewarded offer.
class WorkshopPricePanel : public engine::Component {
  DEFUSE_COMPONENT(WorkshopPricePanel)

 public:
  engine::Ref<engine::Button> m_button;
  engine::Ref<engine::Text> m_priceText;
  engine::Ref<engine::Text> m_levelText;
  engine::Ref<engine::Object> m_videoBadge;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_button", &WorkshopPricePanel::m_button)("m_priceText", &WorkshopPricePanel::m_priceText)(
        "m_levelText", &WorkshopPricePanel::m_levelText)("m_videoBadge", &WorkshopPricePanel::m_videoBadge);
  }

  /// Shows `price` (negative: the end of the track), the level, the badge, and whether
  /// the button can be pressed now.
  void Show(int price, int level, bool video, bool canUpgrade);

  [[nodiscard]] const std::string& shownPrice() const { return m_shownPrice; }
  [[nodiscard]] bool videoShown() const { return m_video; }
  [[nodiscard]] bool canUpgrade() const { return m_canUpgrade; }

 private:
  std::string m_shownPrice;
  bool m_video = false;
  bool m_canUpgrade = false;
};

}  // namespace game
