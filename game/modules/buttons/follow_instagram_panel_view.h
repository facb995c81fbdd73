#pragma once

#include <memory>

#include "engine/ui/button.h"
#include "game/app/ui/panel_view.h"

namespace game {

/// The social-follow panel ("FollowInstagramPanel"): a card with a follow button and a
/// close button. Its presenter runs the caller's callbacks (FollowInstagramPanelProperties)
/// and closes the panel.
class FollowInstagramPanelView : public PanelView {
  DEFUSE_COMPONENT(FollowInstagramPanelView)

 public:
  static constexpr const char* kViewId = "FollowInstagramPanel";

  engine::Ref<engine::Button> followButton;

  template <typename T>
  static void DescribeFields(T& t) {
    PanelView::DescribeFields(t);
    t("followButton", &FollowInstagramPanelView::followButton);
  }

  FollowInstagramPanelView() { viewId = kViewId; }

 protected:
  /// The presenter from its factory when one is bound, else a new one of its own: the
  /// panel must work even where the window framework's installer does not know it.
  std::unique_ptr<IPresenter> CreatePresenter(engine::Container& container) override;
};

}  // namespace game
