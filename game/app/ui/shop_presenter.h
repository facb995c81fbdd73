#pragma once

#include "game/app/ui/abstract_presenter.h"

namespace game {

/// Fills the shop window with its items when it opens.
class ShopPresenter : public AbstractPresenter {
 public:
  void Init(IView& view) override;
};

}  // namespace game
