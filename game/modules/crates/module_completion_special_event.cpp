/*
 * Turns the completions of several modules into one opening of a crate. Awake subscribes to the
 * watched modules; each completion leads through OnModuleCompletion to CheckForCompletion, which
 * asks all of them afresh instead of counting reports. The first success runs OnCompleted, which
 * calls OnCompleteAction on the bound crate events, then the runtime listeners, then the host.
 * OnDestroy removes the subscriptions.
 */
#include "game/modules/crates/module_completion_special_event.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/levels/bomb/bomb_info.h"
#include "game/modules/base/i_module_host.h"
#include "game/modules/base/module_class.h"
#include "game/modules/crates/module_special_event_helper.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ModuleCompletionSpecialEvent)

namespace {

// Gives null for an empty reference, a destroyed object or an object without a module, so callers
// test each result.
ModuleClass* ModuleOn(const engine::Ref<engine::Object>& ref) {
  engine::Object* holder = ref.get();
  return holder && !holder->isDestroyed() ? holder->GetComponent<ModuleClass>() : nullptr;
}

}  // namespace

std::vector<ModuleClass*> ModuleCompletionSpecialEvent::CrateModules() const {
  std::vector<ModuleClass*> out;
  out.reserve(modules.size());
  // Null results are kept, so an index here matches the same index in `modules`.
  for (const auto& ref : modules) out.push_back(ModuleOn(ref));
  return out;
}

void ModuleCompletionSpecialEvent::Awake() {
  SetupModules();
  // A watched module that the controller also judges costs a penalty when it opens the
  // crate: the bomb still plays, and the content is named.
  if (const BombInfo* bomb = GetComponentInParent<BombInfo>(true)) {
    for (ModuleClass* module : CrateModules()) {
      if (!module) continue;
      const auto& listed = bomb->modules;
      if (std::any_of(listed.begin(), listed.end(), [&](const auto& r) { return r.get() == &module->object(); })) {
        engine::log::Error(
            "bomb '{}': crate module '{}' is also in the bomb's module list; opening the crate "
            "with it costs a penalty when it is not asked for",
            bomb->object().name, module->object().name);
      }
    }
  }
}

void ModuleCompletionSpecialEvent::SetupModules() {
  for (ModuleClass* module : CrateModules()) {
    if (!module) {
      engine::log::Error("[ModuleCompletionSpecialEvent] crate '{}' watches an object without a module",
                         m_specialEventName);
      continue;
    }
    // SetupModules runs again after a swap, so modules already subscribed must not gain a second
    // handler or a second entry in `m_subscribed`.
    module->OnCompleted.AddUnique(this, [this](ModuleClass&) { OnModuleCompletion(); });
    if (std::find(m_subscribed.begin(), m_subscribed.end(), module) == m_subscribed.end()) {
      m_subscribed.emplace_back(module);
    }
  }
}

void ModuleCompletionSpecialEvent::OnModuleReplaced(engine::Object& /*replaced*/, engine::Object& /*replacement*/) {
  // The bomb has pointed `modules` at the new module already.
  SetupModules();
}

void ModuleCompletionSpecialEvent::OnModuleCompletion() {
  CheckForCompletion();
}

bool ModuleCompletionSpecialEvent::CheckForCompletion() {
  for (ModuleClass* module : CrateModules()) {
    // A null entry counts as not completed and keeps the crate shut; an empty list passes the
    // check.
    if (!module || !module->IsCompleted()) return false;
  }
  if (m_opened) return true;
  // Set before OnCompleted, so a listener that triggers another check finds the crate opened and
  // does not fire the event again.
  m_opened = true;
  OnCompleted();
  return true;
}

void ModuleCompletionSpecialEvent::OnCompleted() {
  const bool bound = std::any_of(completionEvent.begin(), completionEvent.end(),
                                 [](const engine::Ref<engine::Object>& r) { return r.get() != nullptr; });
  // A missing binding is only logged; the host is still told below.
  if (!bound && m_completionListeners.Empty()) {
    engine::log::Warning("[ModuleCompletionSpecialEvent] Completion event is null");
  }
  for (const auto& ref : completionEvent) {
    engine::Object* target = ref.get();
    if (!target) continue;
    for (ModuleCompletionSpecialEvent* event : target->GetComponents<ModuleCompletionSpecialEvent>()) {
      event->OnCompleteAction();
    }
  }
  m_completionListeners.Invoke();
  // The global host is the fallback; the first watched module that has a host of its own decides
  // instead.
  IModuleHost* host = IModuleHost::instance();
  for (ModuleClass* module : CrateModules()) {
    if (module && module->host()) {
      host = module->host();
      break;
    }
  }
  if (host) host->BoxOpened(static_cast<int>(modules.size()));
}

void ModuleCompletionSpecialEvent::OnCompleteAction() {
  if (m_specialEventName.empty()) {
    engine::log::Warning("[ModuleCompletionSpecialEvent] Completion event name is Empty");
    return;
  }
  for (ModuleSpecialEventHelper* helper : GetComponentsInChildren<ModuleSpecialEventHelper>(true)) {
    if (helper->SpecialEventName() == m_specialEventName && helper->eventType == EventType::OpenCrate) {
      helper->OpenCrate();
    }
  }
}

void ModuleCompletionSpecialEvent::Unsubscribe() {
  for (const auto& ref : m_subscribed) {
    // Modules that were swapped out stay in this list, so a reference may be null by now.
    if (ModuleClass* module = ref.get()) module->OnCompleted.RemoveOwner(this);
  }
  m_subscribed.clear();
}

void ModuleCompletionSpecialEvent::OnDestroy() {
  Unsubscribe();
}

}  // namespace game
