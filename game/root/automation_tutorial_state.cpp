/*
 * Reports the first Tutorial found in the world that says it is showing, and null when none does.
 * Inactive objects are searched too, so IsShowing() alone decides; a step without a button gives
 * an empty "button" path.
 */
#include "game/root/automation_tutorial_state.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/guidance/tutorial/tutorial.h"

namespace game {

engine::Json TutorialState(engine::World& world) {
  for (const Tutorial* step : world.FindObjectsOfType<Tutorial>(/*includeInactive=*/true)) {
    if (!step->IsShowing()) continue;
    const engine::Button* button = step->Button();
    return {{"step", step->m_currentStep},
            {"text", step->ShownText()},
            {"target", step->TargetPath()},
            {"button", button ? button->object().Path() : std::string()},
            {"live", step->IsButtonLive()}};
  }
  return nullptr;
}

}  // namespace game
