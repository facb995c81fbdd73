#pragma once

#include <memory>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace game {

class ModuleInstance;
class ModulesController;

/// Announces its feature scene to the module registry. Placed once in each feature scene,
/// its fields come from scene data; it registers as soon as the registry is injected and
/// removes its module again when it is destroyed (when its scene unloads).
///
/// With m_hideOnLoad the module is hidden at once (which raises the hide events); without
/// it the module is left as the scene set it up and only the registrar's show event is
/// raised.
class ModuleRegistrar : public engine::Component {
  DEFUSE_COMPONENT(ModuleRegistrar)

 public:
  std::string m_name;
  engine::Ref<engine::Camera> m_camera;
  engine::Ref<engine::Object> m_environment;
  engine::Ref<engine::Object> m_ui;
  bool m_hideOnLoad = true;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_name", &ModuleRegistrar::m_name)("m_camera", &ModuleRegistrar::m_camera)(
        "m_environment", &ModuleRegistrar::m_environment)("m_ui", &ModuleRegistrar::m_ui)(
        "m_hideOnLoad", &ModuleRegistrar::m_hideOnLoad);
  }

  ~ModuleRegistrar() override;

  /// Registers with the ModulesController bound in the container. Without one the
  /// registrar logs an error and stays unregistered.
  void Inject(engine::Container& container) override;
  /// Registers with `controller` directly (tests, tools).
  void Initialize(ModulesController& controller);
  void OnDestroy() override;

  /// The module created at registration (null before).
  [[nodiscard]] ModuleInstance* GetModuleInstance() const { return m_moduleInstance.get(); }

  engine::Event<> OnModuleInitedEvent;
  engine::Event<> OnModuleShowEvent;
  engine::Event<> OnModuleHideEvent;

 private:
  void Unregister();

  ModulesController* m_controller = nullptr;
  std::shared_ptr<ModuleInstance> m_moduleInstance;
};

}  // namespace game
