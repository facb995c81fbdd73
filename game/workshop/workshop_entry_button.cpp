/*
 * Opens the workshop module on a click and keeps the button in step with whether that is possible.
 * Module show and hide events drive the canvas, while availability is polled every frame.
 * Subscriptions made in Awake capture this and are taken back in OnDestroy.
 */
#include "game/workshop/workshop_entry_button.h"

#include "engine/di/container.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/app/modules/modules_controller.h"
#include "game/workshop/workshop.h"
#include "game/workshop/workshop_view.h"

namespace game {

DEFUSE_COMPONENT_TYPE(WorkshopEntryButton)

void WorkshopEntryButton::Inject(engine::Container& container) {
  m_modules = container.Optional<ModulesController>();
  m_workshop = container.Optional<Workshop>();
}

void WorkshopEntryButton::Awake() {
  if (m_modules) {
    m_shownToken = m_modules->OnModuleShowEvent.Add([this](ModuleInstance& m) { OnModule(m, true); });
    m_hiddenToken = m_modules->OnModuleHideEvent.Add([this](ModuleInstance& m) { OnModule(m, false); });
  }
  if (engine::Button* b = m_button.get()) {
    b->onClick.AddUnique(this, [this] {
      // Checked again at the click, because availability may have changed since the last refresh;
      // it also guarantees that m_modules isn't null.
      if (IsAvailable()) m_modules->ShowModule(WorkshopView::kModuleName);
    });
  }
}

void WorkshopEntryButton::OnDestroy() {
  if (engine::Button* b = m_button.get()) b->onClick.RemoveOwner(this);
  if (m_modules) {
    m_modules->OnModuleShowEvent.Remove(m_shownToken);
    m_modules->OnModuleHideEvent.Remove(m_hiddenToken);
  }
}

void WorkshopEntryButton::OnModule(ModuleInstance& module, bool shown) {
  if (module.Name() != WorkshopView::kModuleName) return;
  if (shown) {
    engine::Canvas* canvas = GetComponentInParent<engine::Canvas>(/*includeInactive=*/true);
    // Only a canvas switched off here is remembered, so one that was already off stays off when
    // the module hides. A repeated show event keeps the remembered canvas.
    if (canvas && canvas->enabled()) {
      canvas->SetEnabled(false);
      m_hiddenCanvas = canvas;
    }
  } else if (m_hiddenCanvas) {
    m_hiddenCanvas->SetEnabled(true);
    m_hiddenCanvas = nullptr;
  }
}

bool WorkshopEntryButton::IsAvailable() const {
  // Needs a usable record and a registered module; a missing service counts as unavailable.
  return m_workshop && m_workshop->IsAvailable() && m_modules && m_modules->GetModule(WorkshopView::kModuleName);
}

void WorkshopEntryButton::OnEnable() {
  Refresh();
}

void WorkshopEntryButton::Update() {
  Refresh();  // the workshop's scene may finish loading while the map is open
}

void WorkshopEntryButton::Refresh() {
  const bool available = IsAvailable();
  if (engine::Button* b = m_button.get()) b->interactable = available;
  if (engine::Text* t = m_caption.get()) t->text = available ? m_availableText : kUnavailableText;
}

}  // namespace game
