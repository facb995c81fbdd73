/*
 * Creates a module from the scene's fields, adds it to the controller and repeats its show and
 * hide events as the registrar's own. Inject finds the controller and passes it to Initialize;
 * Unregister undoes the registration.
 */
#include "game/app/modules/module_registrar.h"

#include "engine/di/container.h"
#include "game/app/modules/module_instance.h"
#include "game/app/modules/modules_controller.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ModuleRegistrar)

ModuleRegistrar::~ModuleRegistrar() {
  Unregister();
}

void ModuleRegistrar::Inject(engine::Container& container) {
  if (auto* controller = container.Require<ModulesController>(*this)) Initialize(*controller);
}

void ModuleRegistrar::Initialize(ModulesController& controller) {
  if (m_moduleInstance) return;  // registered once
  m_controller = &controller;
  m_moduleInstance = std::make_shared<ModuleInstance>(m_name, m_camera, m_environment, m_ui);
  // Added before the Hide below, so the controller is already forwarding when the first hide event
  // is raised.
  controller.AddModule(m_moduleInstance);
  m_moduleInstance->OnModuleShowEvent.AddUnique(this, [this](ModuleInstance&) { OnModuleShowEvent.Invoke(); });
  m_moduleInstance->OnModuleHideEvent.AddUnique(this, [this](ModuleInstance&) { OnModuleHideEvent.Invoke(); });
  if (m_hideOnLoad) {
    m_moduleInstance->Hide();
  } else {
    OnModuleShowEvent.Invoke();
  }
  OnModuleInitedEvent.Invoke();
}

void ModuleRegistrar::OnDestroy() {
  Unregister();
}

void ModuleRegistrar::Unregister() {
  // Both OnDestroy and the destructor come here; the reset below makes the second call do nothing.
  if (!m_moduleInstance) return;
  m_moduleInstance->OnModuleShowEvent.RemoveOwner(this);
  m_moduleInstance->OnModuleHideEvent.RemoveOwner(this);
  if (m_controller) m_controller->RemoveModule(*m_moduleInstance);
  m_moduleInstance.reset();
  m_controller = nullptr;
}

}  // namespace game
