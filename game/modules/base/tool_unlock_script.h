#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/modules/base/tool.h"

namespace game {

class IModuleHost;

/// The tool models shown in the scene beside the bomb. Both start hidden; SetTool shows
/// the one in the player's hand when the level uses tools.
class ToolUnlockScript : public engine::Component {
  DEFUSE_COMPONENT(ToolUnlockScript)

 public:
  engine::Ref<engine::Object> screwdriver;
  engine::Ref<engine::Object> cutter;

  template <typename T>
  static void DescribeFields(T& t) {
    t("screwdriver", &ToolUnlockScript::screwdriver)("cutter", &ToolUnlockScript::cutter);
  }

  /// Injects the controller; without one IModuleHost::instance() is asked.
  void SetHost(IModuleHost* host) { m_host = host; }

  void Awake() override;
  /// With tools off (or no level running) both stay hidden; the hand changes nothing.
  void SetTool(Tool tool);

 private:
  IModuleHost* m_host = nullptr;
};

}  // namespace game
