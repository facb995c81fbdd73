#include "game/app/ui/show_panels_on_start.h"

#include "engine/core/log.h"
#include "engine/di/container.h"
#include "game/app/ui/ui_manager.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ShowPanelsOnStart)

void ShowPanelsOnStart::Start() {
  UIManager* manager = uiManager.get();
  if (!manager && m_container) manager = m_container->TryResolve<UIManager>();
  if (!manager) {
    engine::log::Error("ShowPanelsOnStart on {0}: no UIManager; the panels are not shown.", object().name);
    return;
  }
  for (const std::string& id : m_panels) manager->ShowPanel(id);
}

}  // namespace game
