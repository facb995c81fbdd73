/*
 * Gives both presenter operations empty bodies, so a subclass may override either alone.
 */
#include "game/app/ui/abstract_presenter.h"

namespace game {

void AbstractPresenter::Init(IView& /*view*/) {}
void AbstractPresenter::Destroy() {}

}  // namespace game
