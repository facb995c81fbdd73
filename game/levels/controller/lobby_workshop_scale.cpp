/*
 * Ties the scale of the lobby's bomb to the showing and hiding of one module. Bind subscribes to
 * the controller's events; a show measures the bomb and hands the scaler a run from base to fitted
 * scale, and the first sign of leaving hands it the reverse run. Both runs use the two scales
 * stored at the show, and m_isShopShowed keeps either direction from starting twice in a row.
 */
#include "game/levels/controller/lobby_workshop_scale.h"

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "game/app/modules/modules_controller.h"
#include "game/levels/input/i_camera_rig_blend.h"
#include "game/levels/input/workshop_bomb_scaler.h"

namespace game {

void LobbyWorkshopScale::Bind(ModulesController* modules, WorkshopBombScaler* scaler,
                              std::function<engine::Object*()> bomb) {
  // Binding again first drops the subscriptions on the old controller, whose handlers capture this
  // object.
  Unbind();
  m_modules = modules;
  m_scaler = scaler;
  m_bomb = std::move(bomb);
  if (!m_modules) return;
  m_shownToken = m_modules->OnModuleShowEvent.Add([this](ModuleInstance& m) { OnShown(m); });
  m_hiddenToken = m_modules->OnModuleHideEvent.Add([this](ModuleInstance& m) { OnHidden(m); });
  // A module removed (its scene unloaded) takes its events with it.
  m_removedToken = m_modules->ModuleRemoveEvent.Add([this](ModuleInstance& m) {
    // Only the pointer and token are dropped, so that ForgetUiEvent does not reach into a module
    // that is gone.
    if (&m == m_uiModule) {
      m_uiModule = nullptr;
      m_uiHiddenToken = 0;
    }
  });
  Sync();
}

void LobbyWorkshopScale::Unbind() {
  ForgetUiEvent();
  if (m_modules) {
    m_modules->OnModuleShowEvent.Remove(m_shownToken);
    m_modules->OnModuleHideEvent.Remove(m_hiddenToken);
    m_modules->ModuleRemoveEvent.Remove(m_removedToken);
  }
  m_modules = nullptr;
  m_shownToken = m_hiddenToken = m_removedToken = 0;
}

void LobbyWorkshopScale::Sync() {
  const ModuleInstance* module = m_modules ? m_modules->GetModule(kWorkshopModule) : nullptr;
  // With no such module the flag keeps its last value.
  if (module) m_isShopShowed = module->IsShowed();
}

const ICameraRigBlend* LobbyWorkshopScale::RigOf(const ModuleInstance& module) {
  const engine::Object* environment = module.Environment();
  if (!environment) return nullptr;
  for (const auto& component : environment->components()) {
    if (const auto* rig = dynamic_cast<const ICameraRigBlend*>(component.get())) return rig;
  }
  return nullptr;
}

void LobbyWorkshopScale::ForgetUiEvent() {
  if (m_uiModule) m_uiModule->OnModuleHideUIEvent.Remove(m_uiHiddenToken);
  m_uiModule = nullptr;
  m_uiHiddenToken = 0;
}

void LobbyWorkshopScale::OnShown(ModuleInstance& module) {
  // A repeated show stops here; otherwise the shrunken scale would be taken as the new base.
  if (module.Name() != kWorkshopModule || m_isShopShowed) return;
  m_isShopShowed = true;
  ForgetUiEvent();
  m_uiModule = &module;
  m_uiHiddenToken = module.OnModuleHideUIEvent.Add([this] {
    if (m_uiModule) GrowBack(*m_uiModule);
  });
  engine::Object* bomb = m_bomb ? m_bomb() : nullptr;
  const ICameraRigBlend* rig = RigOf(module);
  if (!bomb || !m_scaler || !rig) return;
  m_baseScale = bomb->transform().localScale();
  engine::Bounds box;
  box.center = bomb->transform().position();
  // Extents are half sizes: 0.5 / 2 = 0.25 to each side of the centre.
  box.extents = engine::Vec3{kTableBoxSize / 2.0F};
  m_workshopScale = WorkshopBombScaler::GetTargetScale(bomb, box, m_baseScale);
  m_scaler->Run(*bomb, *rig, m_baseScale, m_workshopScale, /*startGameplay=*/false);
}

void LobbyWorkshopScale::OnHidden(ModuleInstance& module) {
  if (module.Name() != kWorkshopModule) return;
  // Does nothing when the interface hid first, since that call already cleared the flag.
  GrowBack(module);
  ForgetUiEvent();
}

void LobbyWorkshopScale::GrowBack(ModuleInstance& module) {
  if (!m_isShopShowed) return;
  // Cleared before the checks below, so the flag follows the module even with no bomb or rig to
  // scale.
  m_isShopShowed = false;
  engine::Object* bomb = m_bomb ? m_bomb() : nullptr;
  const ICameraRigBlend* rig = RigOf(module);
  if (!bomb || !m_scaler || !rig) return;
  m_scaler->Run(*bomb, *rig, m_workshopScale, m_baseScale, /*startGameplay=*/true);
}

}  // namespace game
