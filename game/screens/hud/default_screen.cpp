/*
 * Switches a list of UI nodes on and off together, passing over references that are unset.
 */
#include "game/screens/hud/default_screen.h"

namespace game {

DEFUSE_COMPONENT_TYPE(DefaultScreen)

void DefaultScreen::EnableScreen() {
  SetElementsActive(true);
}

void DefaultScreen::DisableScreen() {
  SetElementsActive(false);
}

bool DefaultScreen::IsScreenEnabled() const {
  bool any = false;
  for (const auto& element : m_ScreenElementsTransforms) {
    if (engine::Object* o = element.get()) {
      // One hidden node makes the whole screen count as hidden; so does a list without a single
      // live node.
      if (!o->activeSelf()) return false;
      any = true;
    }
  }
  return any;
}

void DefaultScreen::SetElementsActive(bool active) {
  for (const auto& element : m_ScreenElementsTransforms) {
    if (engine::Object* o = element.get()) o->SetActive(active);
  }
}

}  // namespace game
