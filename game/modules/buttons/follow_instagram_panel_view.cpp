/*
 * Supplies the panel's presenter: the container builds it when it has a binding for that type,
 * otherwise a default-constructed one is handed to the caller.
 */
#include "game/modules/buttons/follow_instagram_panel_view.h"

#include "engine/di/container.h"
#include "game/modules/buttons/follow_instagram_panel_presenter.h"

namespace game {

DEFUSE_COMPONENT_TYPE(FollowInstagramPanelView)

std::unique_ptr<IPresenter> FollowInstagramPanelView::CreatePresenter(engine::Container& container) {
  if (container.HasBinding<FollowInstagramPanelPresenter>()) return container.Create<FollowInstagramPanelPresenter>();
  return std::make_unique<FollowInstagramPanelPresenter>();
}

}  // namespace game
