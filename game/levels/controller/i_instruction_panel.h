#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/modules/base/module_type.h"

namespace game {

class ICrateEvent;
class ModuleClass;

/// One card of the instruction panel as a player reads it.
struct InstructionCardState {
  /// The number printed on the card (1-based, crate cards included).
  int number = 0;
  ModuleType kind = ModuleType::None;
  /// The card's text, as shown (empty when the variant shows none).
  std::string text;
  /// The tint of the card's coloured picture, when the variant has one.
  std::optional<engine::Color> tint;
  /// The card picture (a sprite resource path).
  std::string picture;
  /// The step is solved: check mark shown (the card then shrinks away).
  bool checked = false;
  /// Covered because earlier steps come first.
  bool hidden = false;
  /// A crate card (the modules that open a crate) rather than a step card.
  bool crate = false;
  /// One entry of a crate card: a module kind and its text (grouped switches share one).
  struct CrateEntry {
    ModuleType kind = ModuleType::None;
    std::string text;
    std::optional<engine::Color> tint;
  };
  /// A crate card's entries, in order.
  std::vector<CrateEntry> entries;
};

/// The level controller's side of the instruction panel: one numbered card per module to
/// solve, in the order the controller chose. The HUD's panel implements it.
class IInstructionPanel {
 public:
  virtual ~IInstructionPanel() = default;

  /// Zeroes the card counter before a bomb's cards are built.
  virtual void ResetInstructionsCounter() = 0;
  /// Creates the next step card for `module` at order position `order`; a null module shows
  /// the screws variant.
  virtual void AddStepCard(ModuleClass* module, int order) = 0;
  /// Destroys every card and resets the panel's reveal and check-mark bookkeeping.
  virtual void ClearInstructions() = 0;
  /// Covers every step card after `stepToShow`.
  virtual void HideNextSteps(int stepToShow) = 0;
  /// Shows or hides the step cards, animated after `delayToAnimate` seconds when asked.
  virtual void ToggleShowInstructionSteps(bool show, bool animate, float delayToAnimate) = 0;
  /// Ticks the card of the step at order position `completedModule`.
  virtual void ShowInstructionCheckMark(int completedModule, bool isSameStep) = 0;
  /// A crate opened: reveals the next covered step.
  virtual void InstructionAfterOpening(int modules) = 0;
  /// Creates the crate card of `crate` (the modules that open it), once per crate: nothing
  /// when its card was built already. A panel without crate cards ignores it.
  virtual void AddCrateCard(ICrateEvent& /*crate*/) {}
  /// The bomb has a crate: its cards show and the step cards wait.
  virtual void ShowOpenCrateInstructions() {}
  /// The crate opened: the step cards come in after half a second and the crate cards leave.
  virtual void ShowNormalInstructions() {}

  /// The panel itself: shown over the bomb before play and when reopened.
  virtual void SetPanelVisible(bool visible) = 0;
  [[nodiscard]] virtual bool IsPanelVisible() const = 0;
  /// Called when a touch is released on the panel's full-screen touch area.
  virtual void SetTouchScreenReleased(std::function<void()> action) = 0;

  /// The cards in creation order, for automation and tests.
  [[nodiscard]] virtual std::vector<InstructionCardState> Cards() const = 0;
};

}  // namespace game
