#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "game/app/modules/module_instance.h"

namespace game {

/// The registry of meta modules: one shared service for the whole run. Feature scenes add
/// their module when they load and remove it when they unload; the rest of the game shows
/// and hides modules by name.
///
/// Every operation by name acts on the first registered module of that name only. An
/// unknown name is the caller's error: the operation logs "<name> not found", changes
/// nothing and returns false (it never throws, so a missing feature never stops the game).
/// GetModule returns null instead, without logging: it is how callers test whether a
/// feature is loaded.
class ModulesController {
 public:
  ModulesController() = default;
  ~ModulesController();
  ModulesController(const ModulesController&) = delete;
  ModulesController& operator=(const ModulesController&) = delete;

  /// Appends the module, forwards its show and hide events, then raises ModuleAddEvent.
  void AddModule(std::shared_ptr<ModuleInstance> module);
  /// Stops forwarding, removes the module, then raises ModuleRemoveEvent. Unknown modules
  /// are ignored.
  void RemoveModule(ModuleInstance& module);

  [[nodiscard]] ModuleInstance* GetModule(std::string_view name) const;
  /// The module cast to T; null when there is none, and null with a logged error when the
  /// module is of another class.
  template <typename T>
  [[nodiscard]] T* GetModule(std::string_view name) const {
    ModuleInstance* module = GetModule(name);
    if (!module) return nullptr;
    T* typed = dynamic_cast<T*>(module);
    if (!typed) ReportWrongClass(name);
    return typed;
  }

  bool ShowModule(std::string_view name);
  bool HideModule(std::string_view name);
  bool ShowUIModule(std::string_view name);
  bool HideUIModule(std::string_view name);
  bool ShowEnvironmentModule(std::string_view name);
  bool HideEnvironmentModule(std::string_view name);
  /// Hides every registered module, in registration order.
  void HideAllModules();

  [[nodiscard]] const std::vector<std::shared_ptr<ModuleInstance>>& Modules() const { return m_modules; }

  engine::Event<ModuleInstance&> ModuleAddEvent;
  engine::Event<ModuleInstance&> ModuleRemoveEvent;
  engine::Event<ModuleInstance&> OnModuleShowEvent;
  engine::Event<ModuleInstance&> OnModuleHideEvent;

 private:
  /// The first module called `name`, or null after logging the not-found error.
  ModuleInstance* Require(std::string_view name) const;
  static void ReportWrongClass(std::string_view name);

  std::vector<std::shared_ptr<ModuleInstance>> m_modules;
};

}  // namespace game
