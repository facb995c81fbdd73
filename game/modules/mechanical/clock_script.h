#pragma once

#include <string>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "game/modules/base/module_class.h"

namespace game {

/// A clock (kind Clock): an hour hand, a button that moves it on by an hour (after 12 comes
/// 1) and a confirm button. The card names the hour to set ("07:00"); confirming there
/// completes the module, confirming at another hour only fails it (no penalty). The hour
/// asked for (1 to 11, never 12) and the starting hour (1 to 11; it may be the one asked
/// for) are drawn from the game's seeded generator when the clock is created. A small
/// read-out under the dial shows the hour the hand points at, as the card writes hours.
class ClockScript : public ModuleClass {
  DEFUSE_COMPONENT(ClockScript)

 public:
  // ---- scene data ---------------------------------------------------------------------------
  engine::Ref<engine::Object> hourPointer;
  engine::Ref<engine::Object> hourChangeButton;
  engine::Ref<engine::Object> confirmButton;
  /// The pressed confirm button, shown once the clock is set.
  engine::Ref<engine::Object> buttonUsedState;
  /// [0] the confirm button's cap, [1] its pressed cap (recoloured from the cap).
  std::vector<engine::Ref<engine::MeshRenderer>> materialsToChangeColor;
  engine::Ref<engine::ParticleSystem> pressParticles;
  /// Shows the hour the hand points at ("07:00").
  engine::Ref<engine::TextMesh> hourReadout;

  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
    t("hourPointer", &ClockScript::hourPointer)("hourChangeButton", &ClockScript::hourChangeButton)(
        "confirmButton", &ClockScript::confirmButton)("buttonUsedState", &ClockScript::buttonUsedState)(
        "materialsToChangeColor", &ClockScript::materialsToChangeColor)("pressParticles",
                                                                        &ClockScript::pressParticles)(
        "hourReadout", &ClockScript::hourReadout);
  }

  // ---- state ----------------------------------------------------------------------------------
  /// Where the hand points, 1 to 12.
  int hourPosition = 12;
  /// The hour the card asks for, 1 to 11.
  int desiredHour = 1;

  ClockScript() { moduleType = ModuleType::Clock; }

  /// Writes an hour as the card and the read-out show it: two digits and ":00".
  [[nodiscard]] static std::string HourText(int hour);

  void Awake() override;
  void Interact(engine::Object& hit) override;
  [[nodiscard]] ModuleLooks GetLooks() const override;
  /// Tap the hour button until the read-out shows the card's hour, then confirm.
  [[nodiscard]] SolveHint GetSolveHint() const override;
  /// "hour": the hour the hand points at (never the hour asked for).
  [[nodiscard]] engine::Json GetVisibleState() const override;
  void ResetModule() override;

  void CreateInteractionArray();
  /// The hand back at its rest rotation, then turned an hour (30 degrees about its local y)
  /// per hour.
  void SetSpecificHour(int hour);
  void AddHour();
  void CheckHourPosition();

 private:
  void ShowHour();

  engine::Quat m_pointerRest{1.0F, 0.0F, 0.0F, 0.0F};
  int m_startHour = 12;
};

}  // namespace game
