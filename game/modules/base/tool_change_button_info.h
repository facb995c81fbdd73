#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/modules/base/tool.h"

namespace game {

/// A tool button of the HUD: shows whether its tool is the selected one and can flash to
/// draw the player's eye to it.
class ToolChangeButtonInfo : public engine::Component {
  DEFUSE_COMPONENT(ToolChangeButtonInfo)

 public:
  Tool tool = Tool::Hand;
  engine::Ref<engine::Object> selectedGraphics;
  engine::Ref<engine::Object> unselectedGraphics;
  engine::Ref<engine::Object> flashObject;
  /// Seconds the flash stays visible.
  float flashDuration = 0.5F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("tool", &ToolChangeButtonInfo::tool)("selectedGraphics", &ToolChangeButtonInfo::selectedGraphics)(
        "unselectedGraphics", &ToolChangeButtonInfo::unselectedGraphics)(
        "flashObject", &ToolChangeButtonInfo::flashObject)("flashDuration", &ToolChangeButtonInfo::flashDuration);
  }

  void SwitchButtonState(bool active);
  /// Shows the flash and hides it after flashDuration; a new flash restarts the wait.
  void FlashTool();
  void StopFlash();
};

}  // namespace game
