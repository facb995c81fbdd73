#pragma once

#include <string>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/modules/base/module_class.h"

namespace game {

/// A part pulled off the bomb (kind RemovablePart): a toy, a coloured plug, a fuse. Its
/// looks are the children of `partStates`, one shown at a time; each tap hides the current
/// look and shows the next, and the tap that hides the last one shows `usedState` and
/// completes the module. A part with n looks thus takes n taps.
///
/// Its card: a toy (`toyPart`) shows its picture and label; any other part shows the
/// coloured-button card tinted with `imageColor` and captioned with `colorName`. A part
/// with no look at all is a content error, reported when it wakes; it completes on its
/// first tap.
class RemovablePartsScripts : public ModuleClass {
  DEFUSE_COMPONENT(RemovablePartsScripts)

 public:
  // ---- scene data -------------------------------------------------------------------------
  /// Its children are the part's successive looks.
  engine::Ref<engine::Object> partStates;
  /// What is left once the part is off (optional); it takes `imageColor` darkened.
  engine::Ref<engine::Object> usedState;
  /// Played at each tap, in the part's colour (optional).
  engine::Ref<engine::ParticleSystem> pressParticles;
  /// The part's colour: the card's tint, and the used look's (darkened).
  engine::Color imageColor = engine::Color::White();
  /// The colour's name on the card ("RED" …) for a coloured part.
  std::string colorName;
  /// Plays the removal sound ("remove") instead of the button sound.
  bool popOut = false;
  /// A toy: its card shows the picture and the label rather than a colour.
  bool toyPart = false;

  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
    t("partStates", &RemovablePartsScripts::partStates)("usedState", &RemovablePartsScripts::usedState)(
        "pressParticles", &RemovablePartsScripts::pressParticles)("imageColor", &RemovablePartsScripts::imageColor)(
        "colorName", &RemovablePartsScripts::colorName)("popOut", &RemovablePartsScripts::popOut)(
        "toyPart", &RemovablePartsScripts::toyPart);
  }

  // ---- state ----------------------------------------------------------------------------------
  std::vector<engine::Ref<engine::Object>> partState;
  /// Taps still needed (looks still on).
  int numberOfTapsNeeded = 1;

  RemovablePartsScripts() { moduleType = ModuleType::RemovablePart; }

  void Awake() override;
  void Interact(engine::Object& hit) override;
  /// The tutorial's shortcut: one tap's worth of pulling, done for the player.
  void Demine() override;
  void ResetModule() override;
  [[nodiscard]] ModuleLooks GetLooks() const override;
  /// One tap per look still on.
  [[nodiscard]] SolveHint GetSolveHint() const override;
  /// {"looks": looks still on, "of": looks of the whole part}.
  [[nodiscard]] engine::Json GetVisibleState() const override;

  [[nodiscard]] std::vector<engine::Object*> GetPartStates() const;
  void CreateInteractionArray();
  void PullPart();

 private:
  void ShowLook(int index, bool visible);
};

}  // namespace game
