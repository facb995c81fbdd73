#pragma once

#include "game/app/ui/abstract_presenter.h"

namespace engine {
class Container;
}

namespace game {

/// The notification panel's presenter. The banner's behaviour is the view's own (it
/// reads its message from the properties it is opened with), so this adds nothing; it is
/// bound as a factory so that features may extend it.
class NotificationPanelPresenter : public AbstractPresenter {
 public:
  NotificationPanelPresenter() = default;
};

}  // namespace game
