#include "game/modules/base/tool_change_button_info.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ToolChangeButtonInfo)

namespace {
void Show(const engine::Ref<engine::Object>& target, bool visible) {
  if (engine::Object* o = target.get()) o->SetActive(visible);
}
}  // namespace

void ToolChangeButtonInfo::SwitchButtonState(bool active) {
  Show(selectedGraphics, active);
  Show(unselectedGraphics, !active);
}

void ToolChangeButtonInfo::FlashTool() {
  // Only the flash's own delayed call lives on this component, so cancelling all of them
  // stops an earlier flash from cutting the new one short.
  CancelInvoke();
  Show(flashObject, true);
  Invoke([this] { StopFlash(); }, flashDuration);
}

void ToolChangeButtonInfo::StopFlash() {
  Show(flashObject, false);
}

}  // namespace game
