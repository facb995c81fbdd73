/*
 * Shows at most one of two tool models. Awake hides both, then each SetTool call asks the host
 * whether tools are in use before it changes them.
 */
#include "game/modules/base/tool_unlock_script.h"

#include "game/modules/base/i_module_host.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ToolUnlockScript)

namespace {
void ShowUnlockPart(const engine::Ref<engine::Object>& target, bool visible) {
  if (engine::Object* o = target.get()) o->SetActive(visible);
}
}  // namespace

void ToolUnlockScript::Awake() {
  ShowUnlockPart(screwdriver, false);
  ShowUnlockPart(cutter, false);
}

void ToolUnlockScript::SetTool(Tool tool) {
  // Looked up on each call, so a host that appears or goes later is noticed.
  const IModuleHost* host = m_host ? m_host : IModuleHost::instance();
  if (!host || !host->useTools()) {
    ShowUnlockPart(screwdriver, false);
    ShowUnlockPart(cutter, false);
    return;
  }
  switch (tool) {
    case Tool::Cutter:
      ShowUnlockPart(cutter, true);
      ShowUnlockPart(screwdriver, false);
      break;
    case Tool::Screwdriver:
      ShowUnlockPart(screwdriver, true);
      ShowUnlockPart(cutter, false);
      break;
    // Whichever model was showing stays visible.
    case Tool::Hand:
      break;
  }
}

}  // namespace game
