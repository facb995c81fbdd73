/*
 * Keeps the registered modules in order and passes their show and hide events on as its own.
 * Operations by name go through Require, which logs a missing module, and then call the module,
 * whose event comes back through the handlers attached in AddModule. Those handlers capture the
 * controller, so they are detached both on removal and on destruction.
 */
#include "game/app/modules/modules_controller.h"

#include <algorithm>

#include "engine/core/log.h"

namespace game {

// Modules are shared and may outlive the controller, for example through a registrar, so their
// handlers must not keep pointing here.
ModulesController::~ModulesController() {
  for (const auto& module : m_modules) {
    module->OnModuleShowEvent.RemoveOwner(this);
    module->OnModuleHideEvent.RemoveOwner(this);
  }
}

void ModulesController::AddModule(std::shared_ptr<ModuleInstance> module) {
  if (!module) return;
  // Taken before the move, which leaves the parameter null.
  ModuleInstance& added = *module;
  m_modules.push_back(std::move(module));
  added.OnModuleShowEvent.AddUnique(this, [this](ModuleInstance& m) { OnModuleShowEvent.Invoke(m); });
  added.OnModuleHideEvent.AddUnique(this, [this](ModuleInstance& m) { OnModuleHideEvent.Invoke(m); });
  ModuleAddEvent.Invoke(added);
}

void ModulesController::RemoveModule(ModuleInstance& module) {
  auto it = std::find_if(m_modules.begin(), m_modules.end(), [&](const auto& m) { return m.get() == &module; });
  // Also makes a repeated removal harmless: no second ModuleRemoveEvent is raised.
  if (it == m_modules.end()) return;
  module.OnModuleShowEvent.RemoveOwner(this);
  module.OnModuleHideEvent.RemoveOwner(this);
  // Keep the module alive while the listeners hear of its removal.
  std::shared_ptr<ModuleInstance> removed = *it;
  m_modules.erase(it);
  ModuleRemoveEvent.Invoke(*removed);
}

ModuleInstance* ModulesController::GetModule(std::string_view name) const {
  // Walks in registration order, so with two modules of one name the later is found only once the
  // earlier has been removed.
  for (const auto& module : m_modules) {
    if (module->Name() == name) return module.get();
  }
  return nullptr;
}

ModuleInstance* ModulesController::Require(std::string_view name) const {
  ModuleInstance* module = GetModule(name);
  if (!module) engine::log::Error("{0} not found", name);
  return module;
}

void ModulesController::ReportWrongClass(std::string_view name) {
  engine::log::Error("Module {0} is not of the requested class", name);
}

// The result tells whether the module was found, not whether anything changed: showing a module
// already shown still returns true and raises its event again.
bool ModulesController::ShowModule(std::string_view name) {
  ModuleInstance* module = Require(name);
  if (module) module->Show();
  return module != nullptr;
}

bool ModulesController::HideModule(std::string_view name) {
  ModuleInstance* module = Require(name);
  if (module) module->Hide();
  return module != nullptr;
}

bool ModulesController::ShowUIModule(std::string_view name) {
  ModuleInstance* module = Require(name);
  if (module) module->ShowUI();
  // True also for a module without a UI root, where ShowUI does nothing.
  return module != nullptr;
}

bool ModulesController::HideUIModule(std::string_view name) {
  ModuleInstance* module = Require(name);
  if (module) module->HideUI();
  return module != nullptr;
}

bool ModulesController::ShowEnvironmentModule(std::string_view name) {
  ModuleInstance* module = Require(name);
  if (module) module->ShowEnvironment();
  return module != nullptr;
}

bool ModulesController::HideEnvironmentModule(std::string_view name) {
  ModuleInstance* module = Require(name);
  if (module) module->HideEnvironment();
  return module != nullptr;
}

void ModulesController::HideAllModules() {
  // A hide handler may add or remove modules; walk a snapshot.
  const std::vector<std::shared_ptr<ModuleInstance>> modules = m_modules;
  // A module removed by an earlier handler is still hidden here, but RemoveModule has ended its
  // forwarding, so the controller's hide event stays silent for it.
  for (const auto& module : modules) module->Hide();
}

}  // namespace game
