/*
 * Builds one JSON snapshot of the running level from the bomb controller. It goes through the
 * bomb's modules first, skipping those that InsideClosedCrate() reports as hidden, then through
 * the instruction cards, and finally joins both lists with the controller's own values and the
 * list from CrateState(). A missing HUD, panel or bomb object leads to an empty list, so a reader
 * finds the same top-level keys each time.
 */
#include "game/root/automation_level_state.h"

#include "engine/core/object.h"
#include "game/levels/controller/bomb_game_manager.h"
#include "game/levels/controller/i_game_hud.h"
#include "game/levels/controller/i_instruction_panel.h"
#include "game/modules/base/module_class.h"
#include "game/root/automation_crate_state.h"

namespace game {

namespace {

// A look the module does not set leaves its key out, so a module with no looks gives {} and not
// null.
engine::Json LooksJson(const ModuleLooks& looks) {
  engine::Json out = engine::Json::object();
  if (looks.color) out["color"] = looks.color->ToHex();
  if (!looks.colorName.empty()) out["colorName"] = looks.colorName;
  if (!looks.label.empty()) out["label"] = looks.label;
  if (!looks.text.empty()) out["text"] = looks.text;
  return out;
}

}  // namespace

engine::Json LevelState(const BombGameManager& c) {
  engine::Json modules = engine::Json::array();
  for (const ModuleClass* module : c.bombModules()) {
    if (!module) continue;
    if (InsideClosedCrate(*module)) continue;  // out of sight until its crate opens
    // Skipped modules leave no gap in the array, so a module is identified by its path and not by
    // its index. "completed" is the module's own answer and "accepted" the controller's.
    engine::Json m = {{"path", module->object().Path()},
                      {"kind", engine::Serializer<ModuleType>::Write(module->moduleType)},
                      {"completed", module->IsCompleted()},
                      {"accepted", c.IsModuleSolved(*module)}};
    m["looks"] = LooksJson(module->GetLooks());
    m["solve"] = engine::Serializer<SolveHint>::Write(module->GetPlayerSolveHint());
    // A null or empty view adds no "view" key; a cover's view below is written as it comes, even
    // when empty.
    if (engine::Json view = module->GetVisibleState(); view.is_object() && !view.empty()) m["view"] = std::move(view);
    if (const ModuleClass* cover = module->cover()) {
      m["cover"] = {{"path", cover->object().Path()}, {"view", cover->GetVisibleState()}};
    }
    modules.push_back(std::move(m));
  }
  engine::Json cards = engine::Json::array();
  bool panelOpen = false;
  if (IGameHud* hud = c.hud()) {
    if (IInstructionPanel* panel = hud->Instructions()) {
      panelOpen = panel->IsPanelVisible();
      for (const InstructionCardState& card : panel->Cards()) {
        engine::Json j = {{"number", card.number}, {"kind", engine::Serializer<ModuleType>::Write(card.kind)},
                          {"text", card.text},     {"checked", card.checked},
                          {"hidden", card.hidden}, {"crate", card.crate}};
        if (card.tint) j["tint"] = card.tint->ToHex();
        // Only a crate card gets "entries", which is [] when the crate lists none; other cards
        // lack the key.
        if (card.crate) {
          engine::Json entries = engine::Json::array();
          for (const InstructionCardState::CrateEntry& e : card.entries) {
            engine::Json entry = {{"kind", engine::Serializer<ModuleType>::Write(e.kind)}, {"text", e.text}};
            if (e.tint) entry["tint"] = e.tint->ToHex();
            entries.push_back(std::move(entry));
          }
          j["entries"] = std::move(entries);
        }
        cards.push_back(std::move(j));
      }
    }
  }
  return {{"gameState", engine::Serializer<GameState>::Write(c.currentGameState())},
          {"levelIndex", c.currentLevel()},
          {"bombIndex", c.CurrentLevelProgression()},
          {"bombs", c.bombs().size()},
          {"timeLeft", c.timeLeft()},
          {"instructionsOpen", panelOpen},
          {"holding", c.holdingModule()},
          {"useTools", c.useTools()},
          {"tool", engine::Serializer<Tool>::Write(c.tool())},
          {"cards", cards},
          {"modules", modules},
          {"crates", c.currentBombObject() ? CrateState(*c.currentBombObject()) : engine::Json::array()}};
}

}  // namespace game
