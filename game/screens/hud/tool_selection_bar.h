#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/modules/base/tool.h"
#include "game/modules/base/tool_change_button_info.h"

namespace game {

class IModuleHost;

/// The tool bar of the in-game screen, for levels that use tools: `bar` shows while the
/// level's controller says so (useTools), with one button per tool (a ToolChangeButtonInfo
/// beside a Button). A tap on a button puts its tool in the player's hand
/// (IModuleHost::SelectTool); the button of the tool in hand shows selected, and the tool's
/// model in the scene (the scene's ToolUnlockScript, when there is one) follows the hand,
/// also when the controller gives the hand back at a new bomb.
class ToolSelectionBar : public engine::Component {
  DEFUSE_COMPONENT(ToolSelectionBar)

 public:
  /// Shown only while the level uses tools.
  engine::Ref<engine::Object> bar;
  std::vector<engine::Ref<ToolChangeButtonInfo>> buttons;

  template <typename T>
  static void DescribeFields(T& t) {
    t("bar", &ToolSelectionBar::bar)("buttons", &ToolSelectionBar::buttons);
  }

  /// Injects the controller; without one IModuleHost::instance() is asked.
  void SetHost(IModuleHost* host) { m_host = host; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// What a tap on the button of `tool` does.
  void Select(Tool tool);

 private:
  [[nodiscard]] IModuleHost* Host() const;
  /// Shows the selected button and the tool model for the tool in hand.
  void Show(Tool inHand);

  IModuleHost* m_host = nullptr;
  std::vector<std::pair<engine::Ref<engine::Component>, engine::EventToken>> m_clicks;
  bool m_shown = false;
  bool m_known = false;
  Tool m_lastTool = Tool::Hand;
};

}  // namespace game
