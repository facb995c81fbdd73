/*
 * Registers what the window framework resolves from the container. UIManager::Inject asks for both
 * the SignalBus and the ViewFactory and opens no views without them, so these bindings have to be
 * in place before it is injected.
 */
#include "game/app/ui/ui_installer.h"

#include <memory>

#include "engine/di/container.h"
#include "engine/reactive/signal_bus.h"
#include "game/app/modules/modules_controller.h"
#include "game/app/ui/abstract_presenter.h"
#include "game/app/ui/buttons_panel_presenter.h"
#include "game/app/ui/coins_panel_presenter.h"
#include "game/app/ui/custom_view_factory.h"
#include "game/app/ui/notification_panel_presenter.h"
#include "game/app/ui/shop_presenter.h"
#include "game/app/ui/view_created_signal.h"

namespace game {

void UiInstaller::InstallBindings(engine::Container& container) {
  if (!container.HasBinding<ModulesController>()) container.BindSingle<ModulesController>();
  container.BindFactory<AbstractPresenter>();
  container.BindFactory<CoinsPanelPresenter>();
  container.BindFactory<NotificationPanelPresenter>();
  container.BindFactory<ButtonsPanelPresenter>();
  container.BindFactory<ShopPresenter>();
  container.BindSingle<ViewFactory, CustomViewFactory>();
  // An existing bus is kept, so ViewCreatedSignal travels on the same bus as the signals already
  // using it.
  if (!container.HasBinding<engine::SignalBus>()) {
    container.BindSingle<engine::SignalBus>(std::make_shared<engine::SignalBus>());
  }
  // Resolving comes after the check above, which guarantees that a bus is bound by now.
  container.Resolve<engine::SignalBus>().Declare<ViewCreatedSignal>();
}

}  // namespace game
