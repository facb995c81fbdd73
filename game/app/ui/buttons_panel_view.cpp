/*
 * Registers the panel as a component type and gets its presenter from the container's factory.
 */
#include "game/app/ui/buttons_panel_view.h"

#include "game/app/ui/buttons_panel_presenter.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ButtonsPanelView)

std::unique_ptr<IPresenter> ButtonsPanelView::CreatePresenter(engine::Container& container) {
  return CreatePresenterOf<ButtonsPanelPresenter>(container);
}

}  // namespace game
