#pragma once

#include "engine/di/installer.h"

namespace game {

/// Binds the window framework and the module registry:
///  - ModulesController, one shared instance (kept when one is bound already);
///  - the presenters (AbstractPresenter, CoinsPanelPresenter, NotificationPanelPresenter,
///    ButtonsPanelPresenter, ShopPresenter) as factories: every view gets a new one;
///  - ViewFactory as one shared CustomViewFactory;
///  - ViewCreatedSignal declared on the SignalBus (a bus is bound when there is none).
/// UIManager is not bound here: the scene's UIManager binds itself when it is injected.
class UiInstaller : public engine::Installer {
 public:
  void InstallBindings(engine::Container& container) override;
};

}  // namespace game
