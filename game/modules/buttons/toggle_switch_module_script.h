#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/render/text_mesh.h"
#include "game/modules/base/module_class.h"

namespace game {

/// A labelled switch flipped on once (kind Switch, or Toggle when content says so). Its
/// card names it by `switchLabel`, which the switch shows in upper case. Once on it stays
/// on: the completed switch keeps taking taps, which do nothing at all.
class ToggleSwitchModuleScript : public ModuleClass {
  DEFUSE_COMPONENT(ToggleSwitchModuleScript)

 public:
  std::string switchLabel;
  /// Shows the label (optional).
  engine::Ref<engine::TextMesh> labelText;
  engine::Ref<engine::Object> OffState;
  engine::Ref<engine::Object> OnState;
  bool isOn = false;

  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
    t("switchLabel", &ToggleSwitchModuleScript::switchLabel)("labelText", &ToggleSwitchModuleScript::labelText)(
        "OffState", &ToggleSwitchModuleScript::OffState)("OnState", &ToggleSwitchModuleScript::OnState)(
        "isOn", &ToggleSwitchModuleScript::isOn);
  }

  /// Sets the kind and the label; the completion state is not announced here.
  void Awake() override;
  void Start() override;
  void Interact(engine::Object& hit) override;
  [[nodiscard]] std::string GetLabel() const override { return switchLabel; }
  [[nodiscard]] ModuleLooks GetLooks() const override;

  /// A tap: turns the switch on, once.
  void Use();
  void SwitchState();

 private:
  void ShowState();
};

}  // namespace game
