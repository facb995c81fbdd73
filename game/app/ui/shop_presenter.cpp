/*
 * Asks a ShopView to show its items on Init and ignores other views.
 */
#include "game/app/ui/shop_presenter.h"

#include "game/app/ui/shop_view.h"

namespace game {

void ShopPresenter::Init(IView& view) {
  if (auto* shop = dynamic_cast<ShopView*>(&view)) shop->ShowItems();
}

}  // namespace game
