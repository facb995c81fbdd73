/*
 * Creates the shop's presenter and, when ShopPresenter::Init calls ShowItems, places a copy of the
 * item template under the container.
 */
#include "game/app/ui/shop_view.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/app/ui/shop_presenter.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ShopView)

std::unique_ptr<IPresenter> ShopView::CreatePresenter(engine::Container& container) {
  return CreatePresenterOf<ShopPresenter>(container);
}

void ShopView::ShowItems() {
  engine::Object* container = itemsContainer.get();
  const engine::Object* item = itemTemplate.get();
  if (!container || !item) {
    engine::log::Warning("ShopView: no item container or item template; the shop stays empty.");
    return;
  }
  // Copies add up: two calls leave two item views under the container.
  world().Instantiate(*item, container);
}

}  // namespace game
