/*
 * Opens a configured list of panels at start, in list order, through the assigned manager or else
 * the bound one.
 */
#include "game/app/ui/show_panels_on_start.h"

#include "engine/core/check.h"
#include "engine/core/object.h"
#include "game/app/ui/ui_manager.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ShowPanelsOnStart)

void ShowPanelsOnStart::Inject(engine::Container& container) {
  // Only a reference is kept here; it is read in Start, by which time the manager may have bound
  // itself.
  m_boundManager = container.Lookup<UIManager>();
}

void ShowPanelsOnStart::Start() {
  UIManager* manager = uiManager.get();
  if (!manager) manager = m_boundManager.get();
  DEFUSE_CHECK(manager, "ShowPanelsOnStart on {0}: no UIManager; the panels are not shown.", object().name);
  for (const std::string& id : m_panels) manager->ShowPanel(id);
}

}  // namespace game
