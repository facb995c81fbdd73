#include "game/modules/base/tool_unlock_script.h"

#include "game/modules/base/i_module_host.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ToolUnlockScript)

namespace {
void Show(const engine::Ref<engine::Object>& target, bool visible) {
  if (engine::Object* o = target.get()) o->SetActive(visible);
}
}  // namespace

void ToolUnlockScript::Awake() {
  Show(screwdriver, false);
  Show(cutter, false);
}

void ToolUnlockScript::SetTool(Tool tool) {
  const IModuleHost* host = m_host ? m_host : IModuleHost::instance();
  if (!host || !host->useTools()) {
    Show(screwdriver, false);
    Show(cutter, false);
    return;
  }
  switch (tool) {
    case Tool::Cutter:
      Show(cutter, true);
      Show(screwdriver, false);
      break;
    case Tool::Screwdriver:
      Show(screwdriver, true);
      Show(cutter, false);
      break;
    case Tool::Hand:
      break;
  }
}

}  // namespace game
