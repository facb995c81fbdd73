/*
 * Ties a row of tool buttons to the level's controller. Start subscribes a handler per button that
 * calls Select, while Update polls the controller and switches the bar. Both redraw through Show,
 * which remembers the tool it drew, so Update redraws only after the tool in hand changes or the
 * bar comes back.
 */
#include "game/screens/hud/tool_selection_bar.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/modules/base/i_module_host.h"
#include "game/modules/base/tool_unlock_script.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ToolSelectionBar)

IModuleHost* ToolSelectionBar::Host() const {
  return m_host ? m_host : IModuleHost::instance();
}

void ToolSelectionBar::Start() {
  for (const auto& ref : buttons) {
    ToolChangeButtonInfo* info = ref.get();
    if (!info) continue;
    auto* button = info->GetComponent<engine::Button>();
    if (!button) continue;
    const Tool tool = info->tool;
    m_clicks.emplace_back(button, button->AddListener([this, tool] { Select(tool); }));
  }
}

void ToolSelectionBar::OnDestroy() {
  for (auto& [ref, token] : m_clicks) {
    if (auto* button = dynamic_cast<engine::Button*>(ref.get())) button->RemoveListener(token);
  }
  m_clicks.clear();
}

void ToolSelectionBar::Update() {
  const IModuleHost* h = Host();
  const bool on = h && h->useTools();
  // The bar's own state is compared too, so a bar left active in the scene is switched off on the
  // first update, when m_shown already equals false.
  if (engine::Object* b = bar.get(); b && (on != m_shown || b->activeSelf() != on)) b->SetActive(on);
  m_shown = on;
  if (!on) {
    // Forces a redraw when tools return, even for the same tool.
    m_known = false;
    return;
  }
  const Tool inHand = h->tool();
  if (!m_known || inHand != m_lastTool) Show(inHand);
}

void ToolSelectionBar::Select(Tool tool) {
  IModuleHost* h = Host();
  if (!h || !h->useTools()) return;
  h->SelectTool(tool);
  // The tool is read back, not assumed: the controller may keep another one in hand.
  Show(h->tool());
  for (const auto& ref : buttons) {
    if (ToolChangeButtonInfo* info = ref.get(); info && info->tool == tool) info->FlashTool();
  }
}

void ToolSelectionBar::Show(Tool inHand) {
  m_known = true;
  m_lastTool = inHand;
  for (const auto& ref : buttons) {
    if (ToolChangeButtonInfo* info = ref.get()) info->SwitchButtonState(info->tool == inHand);
  }
  if (auto* models = world().FindObjectOfType<ToolUnlockScript>()) {
    // The hand shows no model: both go away.
    if (inHand == Tool::Hand) {
      for (const auto& model : {models->cutter, models->screwdriver}) {
        if (engine::Object* o = model.get()) o->SetActive(false);
      }
    } else {
      models->SetTool(inHand);
    }
  }
}

}  // namespace game
