#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
class Object;
}  // namespace engine

namespace game {

/// A named meta module: a feature scene's camera, 3D environment and UI root, shown and
/// hidden together. Each part may be absent; the operations skip what is missing. Feature
/// code may derive from it to carry more (ModulesController::GetModule<T> casts back).
class ModuleInstance {
 public:
  ModuleInstance(std::string name, engine::Ref<engine::Camera> camera, engine::Ref<engine::Object> environment,
                 engine::Ref<engine::Object> ui);
  virtual ~ModuleInstance() = default;
  ModuleInstance(const ModuleInstance&) = delete;
  ModuleInstance& operator=(const ModuleInstance&) = delete;

  [[nodiscard]] const std::string& Name() const { return m_Name; }
  [[nodiscard]] engine::Camera* Camera() const { return m_Camera.get(); }
  [[nodiscard]] engine::Object* Environment() const { return m_Environment.get(); }
  [[nodiscard]] engine::Object* UI() const { return m_UI.get(); }
  [[nodiscard]] bool IsShowed() const { return m_IsShowed; }

  /// Marks the module shown, enables its camera, activates its environment and UI, then
  /// raises OnModuleShowEvent.
  void Show();
  /// The reverse of Show, raising OnModuleHideEvent.
  void Hide();
  /// Only for a module with a UI root: activates it and raises OnModuleShowUIEvent.
  void ShowUI();
  void HideUI();
  /// Activates or deactivates the environment, when there is one; no event.
  void ShowEnvironment();
  void HideEnvironment();

  /// "[ModuleInstance Name='Core' Camera='Main Camera' Environment='Environment' UI='Canvas']";
  /// absent parts read "null".
  [[nodiscard]] std::string ToString() const;

  engine::Event<ModuleInstance&> OnModuleShowEvent;
  engine::Event<ModuleInstance&> OnModuleHideEvent;
  engine::Event<> OnModuleShowUIEvent;
  engine::Event<> OnModuleHideUIEvent;

 private:
  void SetShown(bool shown);

  std::string m_Name;
  engine::Ref<engine::Camera> m_Camera;
  engine::Ref<engine::Object> m_Environment;
  engine::Ref<engine::Object> m_UI;
  bool m_IsShowed = false;
};

}  // namespace game
