#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/di/container.h"
#include "engine/ui/button.h"
#include "game/app/ui/i_presenter.h"
#include "game/app/ui/i_view.h"
#include "game/app/ui/i_view_properties.h"

namespace engine {
class SignalBus;
}

namespace game {

/// The common part of every window and panel: an id, an optional close button, the
/// presenter that drives it and the properties it was opened with.
///
/// When the view starts it wires its close button to CloseEvent and fires
/// ViewCreatedSignal, which is how UIManager learns of it (whether the view came from a
/// template or was authored into a scene). Initialize hands the view to its presenter;
/// Destroy (also run when the view's object is destroyed) releases the presenter.
///
/// Concrete views choose their presenter in CreatePresenter, from the factory bound in the
/// container, so that each view gets a fresh one.
class AbstractView : public engine::Component, public IView {
 public:
  /// Optional: a button that closes the view.
  engine::Ref<engine::Button> closeButton;
  /// The id UIManager finds the view by; each concrete view sets its own by default.
  std::string viewId;

  template <typename T>
  static void DescribeFields(T& t) {
    t("viewId", &AbstractView::viewId)("closeButton", &AbstractView::closeButton);
  }

  AbstractView();
  ~AbstractView() override;

  // IView
  void SubscribeClose(const void* owner, CloseHandler handler) override;
  void UnsubscribeClose(const void* owner) override;
  [[nodiscard]] const std::string& ViewId() const override { return viewId; }
  void SetProperties(std::shared_ptr<IViewProperties> properties) override { m_properties = std::move(properties); }
  void Initialize() override;
  void Destroy() override;

  [[nodiscard]] const std::shared_ptr<IViewProperties>& Properties() const { return m_properties; }
  [[nodiscard]] IPresenter* Presenter() const { return m_presenter.get(); }
  /// Windows sit under UIManager's windows layer and behind its fade; everything else is a panel.
  [[nodiscard]] virtual bool IsWindow() const { return false; }

  /// Raised with the view when its close button is clicked. An empty handler is always
  /// attached, so raising it never finds the event without listeners.
  engine::Event<IView&> CloseEvent;

  void Inject(engine::Container& container) override;
  void Start() override;
  void OnDestroy() override;

  /// The UIManager that created this view from a template (null for views authored in a
  /// scene); a manager adopts only its own views and the unclaimed ones of its scene.
  const void* createdBy = nullptr;

 protected:
  /// The presenter for this view; the base gives the do-nothing AbstractPresenter.
  virtual std::unique_ptr<IPresenter> CreatePresenter(engine::Container& container);
  /// A new T from its factory, or null after logging that the factory is missing.
  template <typename T>
  std::unique_ptr<IPresenter> CreatePresenterOf(engine::Container& container) {
    if (!container.HasBinding<T>()) {
      ReportMissingPresenter();
      return nullptr;
    }
    return container.Create<T>();
  }

 private:
  void ReportMissingPresenter() const;

  std::unique_ptr<IPresenter> m_presenter;
  std::shared_ptr<IViewProperties> m_properties;
  engine::SignalBus* m_signalBus = nullptr;
  engine::EventToken m_closeButtonToken = 0;
  bool m_initialized = false;
};

}  // namespace game
