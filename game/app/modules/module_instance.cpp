/*
 * Switches a module's camera, environment and UI root on and off, together or in part, and tells
 * listeners through events. Show and Hide share SetShown and raise their event afterwards, while
 * the UI and environment operations touch one part and leave the shown flag alone. Parts are
 * fetched from their references at each use, and an absent one is skipped.
 */
#include "game/app/modules/module_instance.h"

#include <fmt/core.h>

#include <utility>

#include "engine/camera/camera.h"
#include "engine/core/object.h"

namespace game {

ModuleInstance::ModuleInstance(std::string name, engine::Ref<engine::Camera> camera,
                               engine::Ref<engine::Object> environment, engine::Ref<engine::Object> ui)
    : m_Name(std::move(name)),
      m_Camera(std::move(camera)),
      m_Environment(std::move(environment)),
      m_UI(std::move(ui)) {}

void ModuleInstance::SetShown(bool shown) {
  // Set before any part changes, so code that runs in response already reads the new state from
  // IsShowed.
  m_IsShowed = shown;
  if (engine::Camera* camera = m_Camera.get()) camera->SetEnabled(shown);
  if (engine::Object* environment = m_Environment.get()) environment->SetActive(shown);
  if (engine::Object* ui = m_UI.get()) ui->SetActive(shown);
}

void ModuleInstance::Show() {
  SetShown(true);
  OnModuleShowEvent.Invoke(*this);
}

void ModuleInstance::Hide() {
  SetShown(false);
  OnModuleHideEvent.Invoke(*this);
}

void ModuleInstance::ShowUI() {
  engine::Object* ui = m_UI.get();
  // Without a UI root nothing changes, so the event is not raised either.
  if (!ui) return;
  ui->SetActive(true);
  OnModuleShowUIEvent.Invoke();
}

void ModuleInstance::HideUI() {
  engine::Object* ui = m_UI.get();
  if (!ui) return;
  ui->SetActive(false);
  OnModuleHideUIEvent.Invoke();
}

void ModuleInstance::ShowEnvironment() {
  if (engine::Object* environment = m_Environment.get()) environment->SetActive(true);
}

void ModuleInstance::HideEnvironment() {
  if (engine::Object* environment = m_Environment.get()) environment->SetActive(false);
}

std::string ModuleInstance::ToString() const {
  auto nameOf = [](const engine::Object* o) { return o ? o->name : std::string("null"); };
  const engine::Camera* camera = m_Camera.get();
  // A camera is named after the object it belongs to.
  return fmt::format("[ModuleInstance Name='{0}' Camera='{1}' Environment='{2}' UI='{3}']", m_Name,
                     nameOf(camera ? &camera->object() : nullptr), nameOf(m_Environment.get()), nameOf(m_UI.get()));
}

}  // namespace game
