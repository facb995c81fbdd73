/*
 * Reports the workshop and serves the command that reads or moves its clock. WorkshopState()
 * starts from the Workshop in the container and returns null without one; it then adds the
 * recorded levels and boost values, the module's load state, the entry button and the hints, and
 * calls RoomJson() only while a view is showing. Button paths go through ButtonPath(), so a null
 * path means a button that cannot be pressed now. WorkshopClock() works apart from the report, on
 * the container's WallClock, and throws AutomationError on a missing clock or a bad value.
 */
#include "game/root/automation_workshop_state.h"

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/runtime/application.h"
#include "engine/runtime/automation_driver.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/app/modules/modules_controller.h"
#include "game/levels/controller/bomb_game_manager.h"
#include "game/workshop/cash_machine_view.h"
#include "game/workshop/income_counter.h"
#include "game/workshop/passive_income_popup.h"
#include "game/workshop/play_button_hint.h"
#include "game/workshop/wall_clock.h"
#include "game/workshop/workshop.h"
#include "game/workshop/workshop_data.h"
#include "game/workshop/workshop_entry_button.h"
#include "game/workshop/workshop_price_panel.h"
#include "game/workshop/workshop_tutorial.h"
#include "game/workshop/workshop_view.h"

namespace game {

namespace {

using engine::Json;

Json ButtonPath(const engine::Ref<engine::Button>& button) {
  const engine::Button* b = button.get();
  if (!b || !b->object().activeInHierarchy() || !b->interactable) return nullptr;
  return b->object().Path();
}

// Whether the panel itself is active is not tested here: an existing one reports its price and
// flags, and only "button" tells whether it can be pressed.
Json PanelJson(const engine::Ref<WorkshopPricePanel>& ref) {
  const WorkshopPricePanel* p = ref.get();
  if (!p) return nullptr;
  return {{"price", p->shownPrice()},
          {"video", p->videoShown()},
          {"canUpgrade", p->canUpgrade()},
          {"button", ButtonPath(p->m_button)}};
}

Json RoomJson(const WorkshopView& view) {
  // The && chain makes "returnBouncing" false when the button or its PlayButtonHint is missing,
  // and keeps the later calls in it from going through a null pointer.
  Json room = {
      {"panels",
       {{"room", PanelJson(view.m_roomPanel)},
        {"cashMachine", PanelJson(view.m_cashMachinePanel)},
        {"workers", PanelJson(view.m_workersPanel)}}},
      {"coefficientButton", ButtonPath(view.m_coefficientButton)},
      {"returnButton", ButtonPath(view.m_returnButton)},
      {"returnBouncing", view.m_returnButton.get() && view.m_returnButton->object().GetComponent<PlayButtonHint>() &&
                             view.m_returnButton->object().GetComponent<PlayButtonHint>()->isBounce()},
      {"tapArea", ButtonPath(view.m_tapArea)},
      {"gliding", view.IsBlending()},
      {"characterSpeed", view.characterSpeed()}};
  // Inactive characters are listed with "visible" false. "screen" is left out for them, when there
  // is no camera, and when the projected z is 0 or less.
  Json characters = Json::array();
  const engine::Object* cameraObject = view.m_camera.get();
  const engine::Camera* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
  for (const auto& ref : view.m_characters) {
    const engine::Object* o = ref.get();
    if (!o) continue;
    const engine::Vec3 p = o->transform().position();
    Json c = {{"id", o->name}, {"visible", o->activeInHierarchy()}, {"position", {p.x, p.y, p.z}}};
    // Where a player sees it: the room camera's screen point (pixels, y up), when in front.
    if (camera && o->activeInHierarchy()) {
      const engine::Vec3 screen = camera->WorldToScreenPoint(p);
      if (screen.z > 0) c["screen"] = {screen.x, screen.y};
    }
    characters.push_back(c);
  }
  room["characters"] = characters;
  if (const IncomeCounter* counter = view.m_incomeCounter.get()) {
    room["counter"] = {{"text", counter->shownText()}, {"value", counter->shownValue()}};
    // "progress" is reported whether or not the boost is shown, while "text" is emptied when it is
    // not.
    room["boost"] = {{"active", counter->boostShown()},
                     {"text", counter->boostShown() ? counter->BoostText() : std::string()},
                     {"progress", counter->barProgress()}};
  }
  if (const CashMachineView* cash = view.m_cashMachine.get()) {
    room["indicator"] = {{"face", cash->IndicatorFace()}, {"button", ButtonPath(cash->m_indicator)}};
    room["machineButton"] = ButtonPath(cash->m_machineButton);
    // The view's notice takes precedence; the cash machine's last notification is used only when
    // that one is empty.
    room["notification"] = view.lastNotice().empty() ? cash->LastNotification() : view.lastNotice();
    const PassiveIncomePopup* popup = cash->m_incomePopup.get();
    if (popup && popup->IsShowed()) {
      Json buttons = Json::object();
      // "plain" is missing until PlainLive() is true, whereas "multiplied" is written for any
      // popup on screen and may be null.
      if (popup->PlainLive()) buttons["plain"] = ButtonPath(popup->m_collectButton);
      buttons["multiplied"] = ButtonPath(popup->m_collectX3);
      room["popup"] = {{"amount", popup->Income()},
                       {"multiplied", popup->MultipliedIncome()},
                       {"free", popup->IsFreeCollectX3()},
                       {"buttons", buttons}};
    } else {
      room["popup"] = nullptr;
    }
  }
  return room;
}

}  // namespace

Json WorkshopState(engine::Application& app) {
  engine::Container& c = app.container();
  Workshop* workshop = c.TryResolve<Workshop>();
  if (!workshop) return nullptr;
  const WorkshopData& d = workshop->GetWorkshopData();
  Json out = {{"available", workshop->IsAvailable()},
              {"level", d.Level().Value()},
              {"cashMachineLevel", d.CashMachine.Level},
              {"workersLevel", d.LevelCharacters().Value()},
              {"coefficientLevel", d.LevelCoefficient().Value()},
              {"boostTime", d.BoostTime},
              {"boostProduceTime", d.BoostProduceTime},
              {"boostTouchIndex", d.BoostTouchIndex},
              {"startProduceTime", d.StartProduceTime}};
  const ModulesController* modules = c.TryResolve<ModulesController>();
  const ModuleInstance* module = modules ? modules->GetModule(WorkshopView::kModuleName) : nullptr;
  // A missing controller and a missing module read the same here: both flags are false.
  out["loaded"] = module != nullptr;
  out["shown"] = module && module->IsShowed();
  // The lobby's own record of it: the bomb sits shrunk on its table while it holds.
  if (const BombGameManager* lobby = BombGameManager::instance) out["lobbyShopShowed"] = lobby->isShopShowed();
  // This null covers a missing or inactive entry as well as one that cannot be pressed.
  // "entryText" helps to tell them apart, as it is written only for an active entry that has a
  // caption.
  out["entryButton"] = nullptr;
  engine::World& world = app.world();
  if (const auto* entry = world.FindObjectOfType<WorkshopEntryButton>(); entry && entry->object().activeInHierarchy()) {
    out["entryButton"] = ButtonPath(entry->m_button);
    if (const engine::Text* caption = entry->m_caption.get()) out["entryText"] = caption->text;
  }
  Json hints = Json::array();
  for (const WorkshopTutorial* hint : world.FindObjectsOfType<WorkshopTutorial>()) {
    hints.push_back(
        {{"step", hint->m_step}, {"pointer", hint->PointerShown()}, {"target", ButtonPath(hint->m_button)}});
  }
  out["hints"] = hints;
  out["room"] = nullptr;
  if (const auto* view = world.FindObjectOfType<WorkshopView>(); view && view->IsShowed())
    out["room"] = RoomJson(*view);
  return out;
}

Json WorkshopClock(engine::Application& app, const Json& request) {
  WallClock* clock = app.container().TryResolve<WallClock>();
  if (!clock) throw engine::AutomationError{"no workshop clock"};
  if (request.contains("set")) {
    const Json& v = request["set"];
    // The type is tested before the value is read, so 5.0 and "5" are refused while 0 and
    // kMaxTicks themselves pass.
    if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > WorkshopData::kMaxTicks) {
      throw engine::AutomationError{"\"set\" needs ticks from 0 to 3155378975999999999"};
    }
    clock->Set(v.get<int64_t>());
  }
  // This follows "set", so when both are given the seconds count from the time just set.
  if (request.contains("advance")) {
    const Json& v = request["advance"];
    // About 10 000 years either way: beyond it the clock would leave the storable range.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || std::fabs(v.get<double>()) > 3.2e11) {
      throw engine::AutomationError{"\"advance\" needs seconds within ±3.2e11"};
    }
    clock->Advance(v.get<double>());
  }
  // The clock is read after the changes, so a request with neither key just returns the current
  // time.
  return {{"ticks", clock->NowTicks()}};
}

}  // namespace game
