/*
 * Opens, tracks and closes windows and panels by view id. A show call finds a template, has the
 * factory create the view and keeps it in m_pendingViews; when the view's ViewCreatedSignal
 * arrives, OnViewCreated places it in a layer, listens for its close, initialises it and moves it
 * to _openingViews. Inject has to run before any show call, since it supplies the bus and the
 * factory. Closing takes a view out of either list and then recomputes the fade.
 */
#include "game/app/ui/ui_manager.h"

#include <algorithm>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/reactive/signal_bus.h"
#include "game/app/ui/panel_properties.h"
#include "game/app/ui/view_created_signal.h"
#include "game/app/ui/view_factory.h"
#include "game/app/ui/window_properties.h"

namespace game {

DEFUSE_COMPONENT_TYPE(UIManager)

namespace {
// Dead entries are skipped, so a lookup works without a Prune before it. New views are appended,
// so among equal ids the one listed earliest is returned.
AbstractView* FindIn(const std::vector<engine::Ref<AbstractView>>& list, const std::string& viewId) {
  for (const auto& ref : list) {
    AbstractView* v = ref.get();
    if (v && !v->isDestroyed() && v->ViewId() == viewId) return v;
  }
  return nullptr;
}
// The result tells OnViewCreated whether this manager made the view, and lets Close ignore a view
// it no longer tracks.
bool Erase(std::vector<engine::Ref<AbstractView>>& list, const AbstractView* view) {
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.get() == view; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}
}  // namespace

UIManager::~UIManager() {
  // OnDestroy clears m_signalBus, so this acts only when OnDestroy has not run. The subscribed
  // lambda holds this pointer and must not outlive the manager.
  if (m_signalBus) m_signalBus->Unsubscribe<ViewCreatedSignal>(this);
}

void UIManager::Inject(engine::Container& container) {
  m_container = &container;
  if (!container.HasBinding<UIManager>()) {
    container.BindSingle<UIManager>(*this);
    // Remembered so that OnDestroy removes the binding only if this manager made it.
    m_boundInContainer = true;
  } else {
    engine::log::Warning("UIManager on {0}: another UIManager is already bound; this one is not shared.",
                         object().name);
  }
  auto* bus = container.TryResolve<engine::SignalBus>();
  auto* factory = container.TryResolve<ViewFactory>();
  if (!bus || !factory) {
    engine::log::Error("UIManager on {0}: the container holds no SignalBus or ViewFactory; no view can be opened.",
                       object().name);
    return;
  }
  Initialize(*bus, *factory);
}

void UIManager::Initialize(engine::SignalBus& signalBus, ViewFactory& viewFactory) {
  m_signalBus = &signalBus;
  m_viewFactory = &viewFactory;
  m_signalBus->Subscribe<ViewCreatedSignal>(this, [this](const ViewCreatedSignal& s) { OnViewCreated(s); });
}

void UIManager::OnDestroy() {
  if (m_signalBus) m_signalBus->Unsubscribe<ViewCreatedSignal>(this);
  m_signalBus = nullptr;
  for (const auto& ref : _openingViews) {
    // Views can outlive the manager, and their close handlers capture it. Pending views have no
    // handler yet, as OnViewCreated is what adds it.
    if (AbstractView* v = ref.get()) v->UnsubscribeClose(this);
  }
  if (m_boundInContainer && m_container && m_container->TryResolve<UIManager>() == this) {
    m_container->Unbind<UIManager>();
  }
  m_boundInContainer = false;
}

void UIManager::ShowWindow(const std::string& windowId, std::shared_ptr<IViewProperties> properties) {
  if (!properties) properties = std::make_shared<WindowProperties>();
  // The fade goes on only for a window that now exists: a missing template must not leave
  // the screen dimmed with nothing in front of it.
  if (CreateView(windowId, std::move(properties))) UpdateFade();
}

void UIManager::ShowPanel(const std::string& panelId, std::shared_ptr<IViewProperties> properties) {
  if (!properties) properties = std::make_shared<PanelProperties>();
  Prune();
  if (AbstractView* open = FindIn(_openingViews, panelId)) {
    open->SetProperties(std::move(properties));
    // An open view has already had its first Initialize, so it is called again to apply the new
    // properties; for the notification banner this replaces the text and restarts its time.
    open->Initialize();
    return;
  }
  if (AbstractView* pending = FindIn(m_pendingViews, panelId)) {
    pending->SetProperties(std::move(properties));  // initialised with these when it starts
    return;
  }
  CreateView(panelId, std::move(properties));
}

void UIManager::CloseWindow(const std::string& windowId) {
  Prune();
  // Open views are searched before pending ones. The lists hold panels as well as windows, so a
  // panel id works here too.
  AbstractView* view = FindIn(_openingViews, windowId);
  if (!view) view = FindIn(m_pendingViews, windowId);
  if (view) Close(*view, false);
}

AbstractView* UIManager::FindView(const std::string& viewId) const {
  if (AbstractView* v = FindIn(_openingViews, viewId)) return v;
  return FindIn(m_pendingViews, viewId);
}

std::vector<AbstractView*> UIManager::OpeningViews() const {
  std::vector<AbstractView*> out;
  for (const auto& ref : _openingViews) {
    if (AbstractView* v = ref.get(); v && !v->isDestroyed()) out.push_back(v);
  }
  return out;
}

const engine::Object* UIManager::FindTemplate(const std::string& viewId) const {
  for (const auto& ref : views) {
    const engine::Object* t = ref.get();
    if (!t) continue;
    const auto* view = t->GetComponent<AbstractView>();
    if (view && view->ViewId() == viewId) return t;
  }
  return nullptr;
}

AbstractView* UIManager::CreateView(const std::string& viewId, std::shared_ptr<IViewProperties> properties) {
  const engine::Object* viewTemplate = FindTemplate(viewId);
  DEFUSE_CHECK_OR_RETURN(viewTemplate, nullptr, "UIManager: no view template with id \"{0}\"", viewId);
  DEFUSE_CHECK_OR_RETURN(m_viewFactory, nullptr, "UIManager: no view factory; \"{0}\" is not opened", viewId);
  AbstractView* view = m_viewFactory->Create(std::move(properties), *viewTemplate);
  if (!view) return nullptr;
  // A new view starts (and announces itself) at the next start pass of the frame loop.
  view->createdBy = this;
  m_pendingViews.emplace_back(view);
  return view;
}

void UIManager::OnViewCreated(const ViewCreatedSignal& signal) {
  AbstractView* view = signal.View;
  if (!view) return;
  const bool ours = Erase(m_pendingViews, view);
  // Views created by another manager belong to it; views authored into a scene belong to
  // the manager of that scene.
  if (!ours && (view->createdBy != nullptr || view->object().scene() != object().scene())) return;
  // For a view adopted from the scene this claims it, so another manager handling the same signal
  // later leaves it alone.
  view->createdBy = this;
  engine::Object& viewObject = view->object();
  // A view authored under a parent keeps its place; only a root object is moved into a layer.
  if (!viewObject.parent()) {
    engine::Object* layer = view->IsWindow() ? windowsLayer.get() : panelsLayer.get();
    if (layer) viewObject.SetParent(layer, false);
  }
  view->SubscribeClose(this, [this](IView& closing) {
    closing.UnsubscribeClose(this);
    Close(static_cast<AbstractView&>(closing), /*fromItsOwnEvent=*/true);
  });
  // The view is under its layer by now, which matters to a view such as NotificationPanelView that
  // starts its countdown only while active and enabled.
  view->Initialize();
  _openingViews.emplace_back(view);
}

void UIManager::Close(AbstractView& view, bool fromItsOwnEvent) {
  // Removing the entry first makes a repeated close of the same view return early, and keeps a
  // window whose destruction is still due out of the fade count.
  const bool wasKnown = Erase(_openingViews, &view) || Erase(m_pendingViews, &view);
  if (!wasKnown) return;
  view.UnsubscribeClose(this);
  engine::Object& viewObject = view.object();
  if (fromItsOwnEvent) {
    // The view is still raising its close event: it must outlive that call, even when the
    // click came from outside the frame loop (where a destroy takes effect at once). It
    // disappears now and is destroyed on the next frame.
    viewObject.SetActive(false);
    world().Destroy(&viewObject, 0.0);
  } else {
    world().Destroy(&viewObject);
  }
  // With two windows open, closing one leaves the fade on and closing the second turns it off.
  UpdateFade();
}

void UIManager::Prune() {
  auto dead = [](const engine::Ref<AbstractView>& r) { return !r.get() || r->isDestroyed(); };
  std::erase_if(_openingViews, dead);
  std::erase_if(m_pendingViews, dead);
}

void UIManager::UpdateFade() {
  // Pruning is required here, because isWindow below dereferences each entry without a null check.
  Prune();
  engine::Object* fadeObject = fade.get();
  if (!fadeObject) return;
  auto isWindow = [](const engine::Ref<AbstractView>& r) { return r->IsWindow(); };
  // Pending windows count as well, so the fade comes on as soon as ShowWindow has created one,
  // before it is initialised.
  const bool anyWindow = std::any_of(_openingViews.begin(), _openingViews.end(), isWindow) ||
                         std::any_of(m_pendingViews.begin(), m_pendingViews.end(), isWindow);
  fadeObject->SetActive(anyWindow);
}

}  // namespace game
