/*
 * Reports the screens shown around a level, each as null until its own check finds it open.
 * ResultScreensState() searches the world for one object of each screen type and hands an open one
 * to ResultJson(), ReviveJson() or MapJson(). Those read labels through TextOf() and list buttons
 * through AddButton(), which leaves out a button that cannot be pressed, so a name missing from
 * "buttons" means there is nothing to press. The three checks are independent, so more than one
 * screen can be reported at once.
 */
#include "game/root/automation_result_state.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/levels/controller/bomb_game_manager.h"
#include "game/rewards/wheel_progress_bar.h"
#include "game/screens/map/map_screen.h"
#include "game/screens/result/extra_life_window.h"
#include "game/screens/result/result_lose_ui_manager.h"
#include "game/screens/result/result_ui_screen.h"
#include "game/screens/result/result_victory_ui_manager.h"

namespace game {

namespace {

// A button a player can press: present, active in the hierarchy, interactable and, when its
// animator has an "active" flag, switched on (a panel shows some buttons greyed out before it
// binds them).
void AddButton(engine::Json& buttons, const char* name, const engine::Ref<engine::Button>& button) {
  const engine::Button* b = button.get();
  if (!b || !b->object().activeInHierarchy() || !b->interactable) return;
  // A button with no animator, or whose animator lacks the flag, passes this test; HasParameter()
  // comes first so that GetBool() is asked only about a flag that exists.
  if (const auto* animator = b->object().GetComponent<engine::Animator>();
      animator && animator->HasParameter("active") && !animator->GetBool("active")) {
    return;
  }
  buttons[name] = b->object().Path();
}

// A missing text component reads as an empty string, so callers cannot tell it from a blank one.
std::string TextOf(const engine::Ref<engine::Text>& text) {
  const engine::Text* t = text.get();
  return t ? t->text : std::string();
}

// "victory" is the outcome the screen holds, while "panel" tells which manager's object is active
// now and is null when neither is. The victory panel is tested first and wins if both are active.
engine::Json ResultJson(const ResultUIScreen& screen) {
  engine::Json out = {{"victory", screen.isVictory()}, {"level", screen.completedLevel()}};
  engine::Json buttons = engine::Json::object();
  if (const ResultVictoryUIManager* victory = screen.m_ResultVictoryUIManager.get();
      victory && victory->object().activeInHierarchy()) {
    out["panel"] = "victory";
    out["profit"] = screen.softMoneyProfit();
    out["multiplier"] = victory->softMoneyMultiplier();
    out["profitText"] = victory->ProfitSoftMoneyText();
    out["multipliedText"] = victory->MultiplierProfitSoftMoneyText();
    out["noThanksText"] = TextOf(victory->m_MultiplierAd_NoThanks_Btn_Text);
    out["coefficientText"] = TextOf(victory->m_MultiplierCoeffText);
    AddButton(buttons, "menu", victory->m_ToMenuButton);
    AddButton(buttons, "multiplier", victory->m_MultiplierAdButton);
    AddButton(buttons, "noThanks", victory->m_MultiplierAd_NoThanks_Button);
    // The null stays when the bar is missing, inactive or has no WheelProgressBar; off the victory
    // panel the key is not written at all.
    out["wheelProgress"] = nullptr;
    if (const engine::Object* bar = victory->m_WheelProgressBar.get(); bar && bar->activeInHierarchy()) {
      if (const auto* progress = bar->GetComponent<WheelProgressBar>()) {
        const engine::Object* check = progress->m_check.get();
        const engine::Object* cross = progress->m_disabled.get();
        out["wheelProgress"] = {{"fill", progress->fill()},
                                {"percentText", TextOf(progress->m_progressPercent)},
                                {"check", check && check->activeSelf()},
                                {"cross", cross && cross->activeSelf()}};
      }
    }
  } else if (const ResultLoseUIManager* lose = screen.m_ResultLoseUIManager.get();
             lose && lose->object().activeInHierarchy()) {
    out["panel"] = "lose";
    AddButton(buttons, "replay", lose->m_ToReplayButton);
    AddButton(buttons, "menu", lose->m_ToMenuButton);
    AddButton(buttons, "bonusTime", lose->m_bonusTimeButton);
  } else {
    out["panel"] = nullptr;
  }
  out["buttons"] = buttons;
  // "pendingCoins" is left out, not set to 0, when no level controller exists.
  if (const BombGameManager* level = BombGameManager::instance) out["pendingCoins"] = level->resultProfitSoftMoney();
  return out;
}

engine::Json ReviveJson(const ExtraLifeWindow& window) {
  engine::Json buttons = engine::Json::object();
  AddButton(buttons, "revive", window.m_ReviveAdButton);
  AddButton(buttons, "noThanks", window.m_ReviveNoThanksButton);
  // With a duration of 10 and 4 elapsed this gives 6; at 10.2 elapsed the clamp gives 0 and not
  // -0.2.
  return {{"timeLeft", std::max(0.0F, window.m_offerDuration - window.m_offerTime)},
          {"bonusText", TextOf(window.timeText)},
          {"buttons", buttons}};
}

engine::Json MapJson(const MapScreen& map) {
  engine::Json buttons = engine::Json::object();
  AddButton(buttons, "play", map.m_playButton);
  return {{"levelText", TextOf(map.m_levelText)}, {"resultText", TextOf(map.m_resultText)}, {"buttons", buttons}};
}

}  // namespace

engine::Json ResultScreensState(engine::World& world) {
  engine::Json out = {{"result", nullptr}, {"revive", nullptr}, {"map", nullptr}};
  if (const auto* screen = world.FindObjectOfType<ResultUIScreen>(); screen && screen->object().activeInHierarchy()) {
    out["result"] = ResultJson(*screen);
  }
  if (const auto* window = world.FindObjectOfType<ExtraLifeWindow>(); window && window->IsReviveShown()) {
    out["revive"] = ReviveJson(*window);
  }
  if (const auto* map = world.FindObjectOfType<MapScreen>(); map && map->IsMapShown()) out["map"] = MapJson(*map);
  return out;
}

}  // namespace game
