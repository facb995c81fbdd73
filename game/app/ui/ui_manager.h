#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/app/ui/abstract_view.h"

namespace engine {
class Container;
class SignalBus;
}  // namespace engine

namespace game {

class IViewProperties;
class ViewFactory;
struct ViewCreatedSignal;

/// Opens windows and panels from the view templates of its scene and keeps the list of
/// open views. Windows sit under `windowsLayer` behind `fade`, which is on exactly while at
/// least one window is open; panels sit under `panelsLayer`.
///
/// A view is created by the ViewFactory and becomes open when it starts (through
/// ViewCreatedSignal): then it is parented, its close button is wired to CloseWindow, and
/// it is initialised. Until then it is pending: showing the same panel again only updates
/// the properties it will be initialised with, so one view is ever made per panel.
///
/// When injected, the manager binds itself into the container as the shared UIManager
/// (unless one is bound already) and unbinds itself when destroyed, so presenters and
/// scene code resolve it from the container.
class UIManager : public engine::Component {
  DEFUSE_COMPONENT(UIManager)

 public:
  /// View templates ("@ui/coins_panel"); the root of each holds the view component.
  std::vector<engine::Ref<engine::Object>> views;
  engine::Ref<engine::Object> panelsLayer;
  engine::Ref<engine::Object> windowsLayer;
  /// The dimming object behind the windows.
  engine::Ref<engine::Object> fade;

  template <typename T>
  static void DescribeFields(T& t) {
    t("views", &UIManager::views)("panelsLayer", &UIManager::panelsLayer)("windowsLayer", &UIManager::windowsLayer)(
        "fade", &UIManager::fade);
  }

  ~UIManager() override;

  void Inject(engine::Container& container) override;
  /// The services, for managers set up by hand (tests, tools).
  void Initialize(engine::SignalBus& signalBus, ViewFactory& viewFactory);
  void OnDestroy() override;

  /// Creates the window (with WindowProperties when none are given) and turns the fade on,
  /// provided a template with that id exists; otherwise logs the missing id and changes
  /// nothing.
  void ShowWindow(const std::string& windowId, std::shared_ptr<IViewProperties> properties = nullptr);
  /// Re-initialises the open panel of that id with the new properties, or creates it (with
  /// PanelProperties when none are given).
  void ShowPanel(const std::string& panelId, std::shared_ptr<IViewProperties> properties = nullptr);
  /// Closes (destroys) the open view of that id; nothing when none is open.
  void CloseWindow(const std::string& windowId);

  /// The open view with that id (created views not yet started included), or null.
  [[nodiscard]] AbstractView* FindView(const std::string& viewId) const;
  /// Open views, in opening order.
  [[nodiscard]] std::vector<AbstractView*> OpeningViews() const;

 private:
  AbstractView* CreateView(const std::string& viewId, std::shared_ptr<IViewProperties> properties);
  [[nodiscard]] const engine::Object* FindTemplate(const std::string& viewId) const;
  void OnViewCreated(const ViewCreatedSignal& signal);
  void Close(AbstractView& view, bool fromItsOwnEvent);
  void Prune();
  void UpdateFade();

  engine::Container* m_container = nullptr;
  engine::SignalBus* m_signalBus = nullptr;
  ViewFactory* m_viewFactory = nullptr;
  bool m_boundInContainer = false;
  /// Created by the factory, not started yet.
  std::vector<engine::Ref<AbstractView>> m_pendingViews;
  std::vector<engine::Ref<AbstractView>> _openingViews;
};

}  // namespace game
