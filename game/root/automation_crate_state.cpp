/*
 * Describes a bomb's crates as JSON and tells whether a module is still shut inside one. A crate
 * is the parent of an object carrying ModuleSpecialEventHelper, and that helper knows its name and
 * whether it is open. Openers come from two sources: completion events with the crate's name, and
 * modules that point straight at the helper's object. OpensDirectly keeps the second kind from
 * counting as contents, though they may sit under the crate.
 */
#include "game/root/automation_crate_state.h"

#include <algorithm>
#include <vector>

#include "engine/core/object.h"
#include "game/modules/base/module_class.h"
#include "game/modules/crates/module_completion_special_event.h"
#include "game/modules/crates/module_special_event_helper.h"

namespace game {

namespace {

/// The crate holder among the children of `crate`, or null.
ModuleSpecialEventHelper* HolderOf(const engine::Object& crate) {
  // Looks at direct children only, so a crate nested deeper isn't taken for this one; the first
  // helper found wins.
  for (size_t i = 0; i < crate.childCount(); ++i) {
    if (auto* helper = crate.GetChild(i)->GetComponent<ModuleSpecialEventHelper>()) return helper;
  }
  return nullptr;
}

bool OpensDirectly(const ModuleClass& module, const ModuleSpecialEventHelper& helper) {
  return module.specialEventModule && module.specialEventObject.get() == &helper.object();
}

engine::Json ModuleJson(const ModuleClass& module) {
  const ModuleLooks looks = module.GetLooks();
  engine::Json l = engine::Json::object();
  if (looks.color) l["color"] = looks.color->ToHex();
  if (!looks.colorName.empty()) l["colorName"] = looks.colorName;
  if (!looks.label.empty()) l["label"] = looks.label;
  if (!looks.text.empty()) l["text"] = looks.text;
  return {{"path", module.object().Path()},
          {"kind", engine::Serializer<ModuleType>::Write(module.moduleType)},
          {"completed", module.IsCompleted()},
          {"looks", l},
          {"solve", engine::Serializer<SolveHint>::Write(module.GetSolveHint())}};
}

}  // namespace

// Climbs through all ancestors, because an open inner crate may itself stand in a closed outer
// one. A module that opens a crate directly isn't held back by that crate, but another closed one
// above it still counts.
bool InsideClosedCrate(const ModuleClass& module) {
  for (const engine::Object* o = module.object().parent(); o; o = o->parent()) {
    const ModuleSpecialEventHelper* helper = HolderOf(*o);
    if (helper && !helper->IsOpened() && !OpensDirectly(module, *helper)) return true;
  }
  return false;
}

engine::Json CrateState(const engine::Object& bomb) {
  engine::Json crates = engine::Json::array();
  const auto events = bomb.GetComponentsInChildren<ModuleCompletionSpecialEvent>(true);
  const auto modules = bomb.GetComponentsInChildren<ModuleClass>(false);
  for (const ModuleSpecialEventHelper* helper : bomb.GetComponentsInChildren<ModuleSpecialEventHelper>(true)) {
    const engine::Object* crate = helper->object().parent();
    if (!crate) continue;
    engine::Json openers = engine::Json::array();
    for (const ModuleCompletionSpecialEvent* event : events) {
      // Events and crates are tied by name alone, so two crates with the same name list the same
      // event modules.
      if (event->m_specialEventName != helper->SpecialEventName()) continue;
      for (const ModuleClass* m : event->CrateModules()) {
        if (m) openers.push_back(ModuleJson(*m));
      }
    }
    // Nothing removes duplicates: a module found both through an event and directly appears twice.
    for (const ModuleClass* m : modules) {
      if (OpensDirectly(*m, *helper)) openers.push_back(ModuleJson(*m));
    }
    engine::Json c = {{"name", helper->SpecialEventName()},
                      {"path", crate->Path()},
                      {"open", helper->IsOpened()},
                      {"openers", openers}};
    // A closed crate has no "contents" key at all, while an open one with nothing in it has an
    // empty list.
    if (helper->IsOpened()) {
      engine::Json contents = engine::Json::array();
      for (const ModuleClass* m : crate->GetComponentsInChildren<ModuleClass>(false)) {
        if (!OpensDirectly(*m, *helper)) contents.push_back(m->object().Path());
      }
      c["contents"] = std::move(contents);
    }
    crates.push_back(std::move(c));
  }
  return crates;
}

}  // namespace game
