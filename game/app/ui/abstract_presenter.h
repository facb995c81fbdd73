#pragma once

#include "game/app/ui/i_presenter.h"

namespace game {

/// The presenter of views that need none of their own: both operations do nothing.
class AbstractPresenter : public IPresenter {
 public:
  void Init(IView& view) override;
  void Destroy() override;
};

}  // namespace game
