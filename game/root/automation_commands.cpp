/*
 * Lets an automation client read the game's state, change stored preferences, steer the test ad
 * and leave a failed start-up. RegisterAutomationCommands hooks each command to the driver; the
 * handlers look their services up at the moment of the request, so commands can be registered
 * before those services exist. A request that can't be met throws AutomationError with a message,
 * while a successful one returns JSON. "state" only reads and leaves out several sections whose
 * service isn't there.
 */
#include "game/root/automation_commands.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/reactive/subscription.h"
#include "engine/runtime/application.h"
#include "engine/runtime/automation_driver.h"
#include "engine/storage/player_prefs.h"
#include "game/app/profile/character_item.h"
#include "game/app/profile/i_item.h"
#include "game/app/profile/user.h"
#include "game/app/startup/loading_controller.h"
#include "game/app/startup/loading_screen_controller.h"
#include "game/app/ui/abstract_view.h"
#include "game/app/ui/ui_manager.h"
#include "game/levels/controller/bomb_game_manager.h"
#include "game/root/automation_level_state.h"
#include "game/root/automation_tutorial_state.h"
#include "game/root/automation_result_state.h"
#include "game/root/automation_rewards_state.h"
#include "game/root/automation_workshop_state.h"
#include "game/services/ads/test_ad_network.h"

namespace game {

namespace {

using engine::AutomationError;
using engine::Json;

const char* TypeName(engine::PrefType t) {
  switch (t) {
    case engine::PrefType::Int:
      return "int";
    case engine::PrefType::Float:
      return "float";
    case engine::PrefType::String:
      return "string";
    case engine::PrefType::None:
      break;
  }
  return "none";
}

// The stored type picks the getter, so a value is read as what it was written as. A key without a
// value answers with type "none" and null, not with an error.
Json PrefValue(engine::PlayerPrefs& prefs, const std::string& key) {
  const engine::PrefType type = prefs.GetType(key);
  Json answer = {{"key", key}, {"type", TypeName(type)}};
  switch (type) {
    case engine::PrefType::Int:
      answer["value"] = prefs.GetInt(key, 0);
      break;
    case engine::PrefType::Float:
      answer["value"] = prefs.GetFloat(key, 0.0F);
      break;
    case engine::PrefType::String:
      answer["value"] = prefs.GetString(key, "");
      break;
    case engine::PrefType::None:
      answer["value"] = nullptr;
      break;
  }
  return answer;
}

// Reads when the request has no "value", otherwise writes. An explicit null counts as a value:
// without a "type" it matches none of the three and is refused.
Json Prefs(engine::Application& app, const Json& req) {
  engine::PlayerPrefs* prefs = app.prefs();
  if (!prefs) throw AutomationError{"no stored preferences: " + app.prefsError()};
  if (!req.contains("key") || !req["key"].is_string()) throw AutomationError{"missing \"key\""};
  const std::string key = req["key"].get<std::string>();
  if (!req.contains("value")) return PrefValue(*prefs, key);

  // Writing: the type is explicit, or follows the JSON value.
  const Json& value = req["value"];
  std::string type;
  if (req.contains("type")) {
    if (!req["type"].is_string()) throw AutomationError{"\"type\" must be \"int\", \"float\" or \"string\""};
    type = req["type"].get<std::string>();
  } else {
    // The integer test comes before the general number test, which integers pass as well. So 3 is
    // stored as an int and 3.0 as a float; booleans, arrays and objects give "" and end in the
    // error below.
    type = value.is_string() ? "string" : value.is_number_integer() ? "int" : value.is_number() ? "float" : "";
  }
  bool ok = false;
  if (type == "int") {
    // A stored int is 64-bit and signed: 2^64 − 1 must not come back as −1.
    if (!value.is_number_integer() ||
        (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))) {
      throw AutomationError{"an int preference needs a whole number from -2^63 to 2^63-1"};
    }
    // With an explicit "int", 3.0 is refused rather than converted, because JSON holds it as a
    // floating-point number.
    ok = prefs->SetInt(key, value.get<int64_t>());
  } else if (type == "float") {
    // A stored float is single precision: 1e39 would come back as infinity (null in JSON).
    if (!value.is_number() || !std::isfinite(value.get<double>()) ||
        std::fabs(value.get<double>()) > std::numeric_limits<float>::max()) {
      throw AutomationError{"a float preference needs a finite number within ±3.4e38"};
    }
    // A whole number is fine here if the request says "float", which is how to store 3 as a float.
    ok = prefs->SetFloat(key, value.get<float>());
  } else if (type == "string") {
    if (!value.is_string()) throw AutomationError{"a string preference needs a string"};
    ok = prefs->SetString(key, value.get<std::string>());
  } else {
    throw AutomationError{"\"type\" must be \"int\", \"float\" or \"string\""};
  }
  if (!ok) throw AutomationError{"the preference \"" + key + "\" could not be written"};
  // Answers from the store and not from the request, so the client sees what was really kept, for
  // example a float cut to single precision.
  return PrefValue(*prefs, key);
}

// Builds one snapshot. "coins", "loading", "adShowing", "views" and "level" are present only when
// their source exists, so a client must test for the key first; "workshop", "rewards" and
// "tutorial" are set on each call.
Json State(engine::Application& app) {
  engine::World& world = app.world();
  Json scenes = Json::array();
  for (engine::Scene* s : world.loadedScenes()) scenes.push_back(s->name());
  Json state = {{"scenes", scenes},
                {"activeScene", world.activeScene() ? world.activeScene()->name() : ""},
                {"frame", world.time().frameCount},
                {"time", world.time().time}};
  // What a soak watches from level to level: objects and subscriptions nobody lets go.
  std::size_t objects = 0;
  world.ForEachLoadedObject(/*includeInactive=*/true, [&objects](engine::Object&) {
    ++objects;
    return true;
  });
  state["liveObjects"] = objects;
  state["liveSubscriptions"] = engine::Subscription::LiveCount();
  if (User* user = app.container().TryResolve<User>()) {
    auto coins = user->GetItem("Coins");
    // Zero stands for a profile without a coin item; without a profile the key is missing.
    state["coins"] = coins ? coins->Value() : 0.0;
  }
  if (LoadingController* loading = app.container().TryResolve<LoadingController>()) {
    Json l = {{"IsLoading", loading->IsLoading}, {"startupError", loading->HasStartupError()}};
    // The message is added only after a failed start, and the progress only while a loading screen
    // controller is set.
    if (loading->HasStartupError()) l["message"] = loading->StartupErrorMessage();
    if (LoadingScreenController* screen = loading->m_loadingScreenController.get()) {
      l["progress"] = screen->shownValue();
    }
    state["loading"] = l;
  }
  if (auto* network = app.container().TryResolve<TestAdNetwork>()) state["adShowing"] = network->IsShowing();
  if (UIManager* ui = app.container().TryResolve<UIManager>()) {
    Json views = Json::array();
    for (AbstractView* v : ui->OpeningViews()) {
      views.push_back({{"id", v->ViewId()}, {"window", v->IsWindow()}, {"path", v->object().Path()}});
    }
    state["views"] = views;
  }
  if (const BombGameManager* level = BombGameManager::instance) state["level"] = LevelState(*level);
  // Merges the result screens' keys into the top level, where a key of the same name would replace
  // one set earlier.
  state.update(ResultScreensState(app.world()));
  state["workshop"] = WorkshopState(app);
  state["rewards"] = RewardsState(app.world());
  if (User* user = app.container().TryResolve<User>()) {
    const auto worn = user->GetEquippedItem<CharacterItem>();
    // Has to follow the assignment of "rewards" above, which would otherwise replace the object
    // and drop this entry. Null means a profile with no character equipped.
    state["rewards"]["character"] = worn ? Json(worn->Id()) : Json(nullptr);
  }
  state["tutorial"] = TutorialState(app.world());
  return state;
}

}  // namespace

// The handlers keep a reference to `app`, so it must outlive their registration.
void RegisterAutomationCommands(engine::Application& app) {
  engine::AutomationDriver& driver = app.automation();
  driver.Register("prefs", [&app](const Json& req) { return Prefs(app, req); });
  driver.Register("state", [&app](const Json&) { return State(app); });
  driver.Register("clock", [&app](const Json& req) { return WorkshopClock(app, req); });
  // The ad on screen (built-in test network): watch it to the end, close it early, or make
  // it fail to show.
  driver.Register("ad", [&app](const Json& req) {
    auto* network = app.container().TryResolve<TestAdNetwork>();
    if (!network) throw AutomationError{"no test ad network"};
    // Without an action the command only reports whether an ad is showing and changes nothing.
    if (!req.contains("action")) return Json{{"showing", network->IsShowing()}};
    if (!req["action"].is_string()) throw AutomationError{"\"action\" must be \"watch\", \"close\" or \"fail\""};
    const std::string action = req["action"].get<std::string>();
    bool done = false;
    if (action == "watch") {
      done = network->Watch();
    } else if (action == "close") {
      done = network->Close();
    } else if (action == "fail") {
      done = network->Fail();
    } else {
      throw AutomationError{"\"action\" must be \"watch\", \"close\" or \"fail\""};
    }
    // The network's answer decides: a known action that it turns down is an error, so a client
    // can't take it for a success.
    if (!done) throw AutomationError{"no ad is on screen"};
    return Json{{"showing", network->IsShowing()}};
  });
  // The loading screen's choice after an unreadable profile, as a player would make it.
  driver.Register("startNewProfile", [&app](const Json&) {
    LoadingController* loading = app.container().TryResolve<LoadingController>();
    // Refused unless a start-up error is present, so the command can't start a new profile over
    // one that loaded normally.
    if (!loading || !loading->HasStartupError()) throw AutomationError{"no start-up error is shown"};
    if (!loading->StartNewProfile()) throw AutomationError{"the new profile could not be started"};
    return Json::object();
  });
}

}  // namespace game
