#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "game/app/ui/abstract_presenter.h"

namespace engine {
class Container;
}

namespace game {

/// Wires the buttons panel: the shop button opens "ShopWindowId" through the UIManager
/// bound in the container at the time of the click.
class ButtonsPanelPresenter : public AbstractPresenter {
 public:
  static constexpr const char* kShopWindowId = "ShopWindowId";

  explicit ButtonsPanelPresenter(engine::Container& container) : m_container(&container) {}

  void Init(IView& view) override;
  void Destroy() override;

 private:
  void OpenShop();

  engine::Container* m_container;
  engine::Ref<engine::Button> m_shopButton;
  engine::EventToken m_shopToken = 0;
};

}  // namespace game
