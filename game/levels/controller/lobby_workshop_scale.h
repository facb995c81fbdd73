#pragma once

#include <functional>

#include "engine/core/event.h"
#include "engine/core/math.h"

namespace engine {
class Object;
}

namespace game {

class ICameraRigBlend;
class ModuleInstance;
class ModulesController;
class WorkshopBombScaler;

/// The lobby's part in the workshop's camera move: when the "Workshop" module is shown the
/// bomb on the table shrinks into the workshop's table box along the room camera's glide
/// (the module's environment is the camera rig), and when the workshop starts leaving (its
/// interface hides as the camera glides back) or the module hides, it grows back to its
/// base scale along that glide. m_isShopShowed says which of the two it last did.
class LobbyWorkshopScale {
 public:
  static constexpr const char* kWorkshopModule = "Workshop";
  /// The box the bomb is fitted into while the workshop is shown (metres).
  static constexpr float kTableBoxSize = 0.5F;

  LobbyWorkshopScale() = default;
  LobbyWorkshopScale(const LobbyWorkshopScale&) = delete;
  LobbyWorkshopScale& operator=(const LobbyWorkshopScale&) = delete;
  ~LobbyWorkshopScale() { Unbind(); }

  /// Listens to `modules`; `bomb` gives the bomb on the table now (may give null).
  void Bind(ModulesController* modules, WorkshopBombScaler* scaler, std::function<engine::Object*()> bomb);
  void Unbind();
  /// Takes the module's shown state without a scale run (the lobby becoming active again).
  void Sync();

  [[nodiscard]] bool isShopShowed() const { return m_isShopShowed; }

 private:
  void OnShown(ModuleInstance& module);
  void OnHidden(ModuleInstance& module);
  void GrowBack(ModuleInstance& module);
  void ForgetUiEvent();
  [[nodiscard]] static const ICameraRigBlend* RigOf(const ModuleInstance& module);

  ModulesController* m_modules = nullptr;
  WorkshopBombScaler* m_scaler = nullptr;
  std::function<engine::Object*()> m_bomb;
  engine::EventToken m_shownToken = 0;
  engine::EventToken m_hiddenToken = 0;
  engine::EventToken m_removedToken = 0;
  ModuleInstance* m_uiModule = nullptr;
  engine::EventToken m_uiHiddenToken = 0;
  bool m_isShopShowed = false;
  engine::Vec3 m_baseScale{1.0F};
  engine::Vec3 m_workshopScale{1.0F};
};

}  // namespace game
