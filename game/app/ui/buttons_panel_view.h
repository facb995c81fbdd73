#pragma once

#include "engine/ui/button.h"
#include "game/app/ui/panel_view.h"

namespace game {

/// The meta buttons ("ButtonsPanel"); its shop button opens the shop window.
class ButtonsPanelView : public PanelView {
  DEFUSE_COMPONENT(ButtonsPanelView)

 public:
  static constexpr const char* kViewId = "ButtonsPanel";

  engine::Ref<engine::Button> ShopButton;

  template <typename T>
  static void DescribeFields(T& t) {
    PanelView::DescribeFields(t);
    t("ShopButton", &ButtonsPanelView::ShopButton);
  }

  ButtonsPanelView() { viewId = kViewId; }

 protected:
  std::unique_ptr<IPresenter> CreatePresenter(engine::Container& container) override;
};

}  // namespace game
