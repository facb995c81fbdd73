/*
 * Reports the fortune wheel and the gift window, each null unless its manager exists, says it is
 * open and is active in the hierarchy. RewardsState() makes those checks and passes an open window
 * to WheelJson() or GiftsJson(), which name only the buttons that AddRewardButton() finds
 * pressable. A gift or a win that the manager has not named yet stays null.
 */
#include "game/root/automation_rewards_state.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/rewards/fortune_wheel_manager.h"
#include "game/rewards/gift_item.h"
#include "game/rewards/gifts_manager.h"

namespace game {

namespace {

// A button a player can press: active in the hierarchy, interactable and, when its animator
// has an "active" flag, switched on.
void AddRewardButton(engine::Json& buttons, const char* name, const engine::Ref<engine::Button>& button) {
  const engine::Button* b = button.get();
  if (!b || !b->object().activeInHierarchy() || !b->interactable) return;
  // Without an animator, or without that flag on it, the button counts as switched on.
  if (const auto* animator = b->object().GetComponent<engine::Animator>();
      animator && animator->HasParameter("active") && !animator->GetBool("active")) {
    return;
  }
  buttons[name] = b->object().Path();
}

engine::Json GiftsJson(const GiftsManager& gifts) {
  engine::Json buttons = engine::Json::object();
  AddRewardButton(buttons, "openFree", gifts.m_OpenFreeButton);
  AddRewardButton(buttons, "open", gifts.m_OpenButton);
  AddRewardButton(buttons, "openAgain", gifts.m_OpenAgainButton);
  AddRewardButton(buttons, "close", gifts.m_CloseButton);
  engine::Json out = {{"opened", gifts.OpenedGiftsCount()},
                      {"opening", gifts.IsOpening()},
                      {"buttons", buttons},
                      {"box", nullptr},
                      {"revealed", nullptr},
                      {"revealedText", nullptr}};
  // Unlike the keys above, "freeLabel" is absent rather than null when its label is not on screen.
  if (const engine::Text* label = gifts.m_OpenFreeButtonText.get(); label && label->object().activeInHierarchy()) {
    out["freeLabel"] = label->text;
  }
  // A revealed gift is reported only together with a current box. The caption is read only once
  // RevealedGift() has a name, so text already sitting in the box before that is not reported.
  if (const GiftItem* box = gifts.CurrentBox()) {
    out["box"] = box->object().Path();
    if (!gifts.RevealedGift().empty()) {
      out["revealed"] = gifts.RevealedGift();
      if (const engine::Text* caption = box->rewardText.get()) out["revealedText"] = caption->text;
    }
  }
  return out;
}

engine::Json WheelJson(const FortuneWheelManager& wheel) {
  engine::Json buttons = engine::Json::object();
  AddRewardButton(buttons, "spin", wheel.TurnButton);
  AddRewardButton(buttons, "close", wheel.m_CloseButton);
  engine::Json cells = engine::Json::array();
  for (const FortuneWheelManager::CellView& cell : wheel.Cells()) {
    cells.push_back({{"gift", cell.gift}, {"text", cell.text}, {"check", cell.check}});
  }
  const engine::Object* icon = wheel.TurnButtonAdIcon.get();
  const engine::Text* spinText = wheel.m_spinButtonText.get();
  // Wrapping both arms in Json gives each conditional one type and turns a missing text or an
  // empty Won() into a JSON null.
  return {{"cells", cells},
          {"buttons", buttons},
          {"adIcon", icon && icon->activeInHierarchy()},
          {"spinText", spinText ? engine::Json(spinText->text) : engine::Json(nullptr)},
          {"spinning", wheel.IsSpinning()},
          {"spins", wheel.Spins()},
          {"won", wheel.Won().empty() ? engine::Json(nullptr) : engine::Json(wheel.Won())},
          {"angle", wheel.Angle()}};
}

}  // namespace

engine::Json RewardsState(engine::World& world) {
  engine::Json out = {{"gifts", nullptr}, {"wheel", nullptr}};
  if (const auto* wheel = world.FindObjectOfType<FortuneWheelManager>();
      wheel && wheel->IsOpen() && wheel->object().activeInHierarchy()) {
    out["wheel"] = WheelJson(*wheel);
  }
  if (const auto* gifts = world.FindObjectOfType<GiftsManager>();
      gifts && gifts->IsOpen() && gifts->object().activeInHierarchy()) {
    out["gifts"] = GiftsJson(*gifts);
  }
  return out;
}

}  // namespace game
