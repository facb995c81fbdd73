#pragma once

#include "game/app/ui/window_view.h"

namespace game {

/// The shop window ("ShopWindowId"): a list of items under `itemsContainer`, closed by its
/// close button.
class ShopView : public WindowView {
  DEFUSE_COMPONENT(ShopView)

 public:
  static constexpr const char* kViewId = "ShopWindowId";

  engine::Ref<engine::Object> itemsContainer;
  /// The item view template ("@ui/shop_item").
  engine::Ref<engine::Object> itemTemplate;

  template <typename T>
  static void DescribeFields(T& t) {
    WindowView::DescribeFields(t);
    t("itemsContainer", &ShopView::itemsContainer)("itemTemplate", &ShopView::itemTemplate);
  }

  ShopView() { viewId = kViewId; }

  /// Adds one item view to the container.
  void ShowItems();

 protected:
  std::unique_ptr<IPresenter> CreatePresenter(engine::Container& container) override;
};

}  // namespace game
