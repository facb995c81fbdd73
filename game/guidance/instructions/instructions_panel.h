#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/guidance/instructions/instruction_ui_helper.h"
#include "game/guidance/instructions/pointer_relay.h"
#include "game/levels/controller/i_instruction_panel.h"

namespace engine {
class Container;
class ContentLibrary;
}  // namespace engine

namespace game {

class ICrateEvent;
class IInstructionCrate;
class ModuleClass;

/// The instruction panel over the bomb: a row of numbered cards, one per module to solve in
/// the order the level controller drew (crate cards first when a crate hides some of
/// them), and a full-screen touch area shown while the panel is open, whose release closes
/// it. Cards are ticked off with a check mark and shrink away; with the steps revealed one
/// at a time, later cards stay covered until their turn.
///
/// Scene data: `instructionsTouchScreen` (the touch area with its PointerRelay),
/// `stepInstruction` and `crateInstruction` (card templates), `instructionStepsParent`
/// (hidden once a level is completed) and `instructionsStepsPanel` (the layout row that
/// holds the cards; its Animator, when it has one, plays "Intro" and "End").
///
/// A step card shows the step template's own variants and, added to every step card, the
/// variants authored beside the module prefabs (card_variant_files.h), gathered from the
/// content library when the panel is injected.
class InstructionsPanel : public engine::Component, public IInstructionPanel {
  DEFUSE_COMPONENT(InstructionsPanel)

 public:
  /// How far a revealed card may sit along the row before the row scrolls, and by how much.
  static constexpr float kRevealScrollThreshold = 500.0F;
  static constexpr float kRevealScrollStep = -120.0F;
  /// How long the crate cards stay after the row's "End" animation starts.
  static constexpr float kCrateCardsHideDelay = 0.5F;

  // ---- scene data --------------------------------------------------------------------------
  engine::Ref<PointerRelay> instructionsTouchScreen;
  engine::Ref<engine::Object> stepInstruction;
  engine::Ref<engine::Object> crateInstruction;
  engine::Ref<engine::Object> instructionStepsParent;
  engine::Ref<engine::Object> instructionsStepsPanel;

  template <typename T>
  static void DescribeFields(T& t) {
    t("instructionsTouchScreen", &InstructionsPanel::instructionsTouchScreen)("stepInstruction",
                                                                              &InstructionsPanel::stepInstruction)(
        "crateInstruction", &InstructionsPanel::crateInstruction)("instructionStepsParent",
                                                                  &InstructionsPanel::instructionStepsParent)(
        "instructionsStepsPanel", &InstructionsPanel::instructionsStepsPanel);
  }

  // ---- state ---------------------------------------------------------------------------------
  /// Steps skipped while revealing (several order positions for one module).
  int instructionsNotShown = 0;
  /// Check marks skipped (several order positions for one module).
  int checkMarksSkipped = 0;

  // ---- IInstructionPanel ----------------------------------------------------------------------
  void ResetInstructionsCounter() override { InstructionUIHelper::ResetInstructionsCounter(); }
  /// InstantiateInstruction() then SetupInfo(module, order).
  void AddStepCard(ModuleClass* module, int order) override;
  void ClearInstructions() override;
  void HideNextSteps(int stepToShow) override;
  void ToggleShowInstructionSteps(bool show, bool animate, float delayToAnimate) override;
  void ShowInstructionCheckMark(int completedModule, bool isSameStep) override;
  void InstructionAfterOpening(int modules) override;
  /// Shows or hides the touch area that makes the panel modal.
  void SetPanelVisible(bool visible) override;
  [[nodiscard]] bool IsPanelVisible() const override;
  void SetTouchScreenReleased(std::function<void()> action) override;
  [[nodiscard]] std::vector<InstructionCardState> Cards() const override;

  // ---- cards ------------------------------------------------------------------------------------
  /// A new step card at the end of the row (appended to InstructionSteps()).
  InstructionUIHelper* InstantiateInstruction();
  /// A new crate card at the end of the row (appended to the crate cards).
  InstructionUIHelper* InstantiateCrateInstruction();
  /// InstantiateCrateInstruction() then SetupOpenCrate(crate); the card is made only when the
  /// crate's cards are not built yet. Returns the card, or null.
  InstructionUIHelper* AddCrateCard(IInstructionCrate& crate);
  /// The same for a bomb's crate event (IInstructionPanel).
  void AddCrateCard(ICrateEvent& crate) override;
  [[nodiscard]] const std::vector<engine::Ref<InstructionUIHelper>>& InstructionSteps() const {
    return instructionSteps;
  }
  [[nodiscard]] const std::vector<engine::Ref<InstructionUIHelper>>& OpenCrateInstructions() const {
    return openCrateInstructions;
  }

  // ---- crate cards ---------------------------------------------------------------------------------
  void ToggleShowOpenCrateInstructions(bool show, bool animate, float delayToAnimate);
  /// The crate opened: the step cards come in after half a second and the crate cards leave.
  void ShowNormalInstructions() override;
  /// The bomb has a crate: its cards are shown and the step cards wait.
  void ShowOpenCrateInstructions() override;
  void HideOpenCrateInstructions();

  // ---- highlight ---------------------------------------------------------------------------------------
  void SelectInstruction(int currentModule);
  void UnselectInstruction(int currentModule);
  /// Reveals the next covered step after step `completedModule` was solved.
  void ShowNextInstructionStep(int completedModule, bool isSameStep);

  // ---- looks -----------------------------------------------------------------------------------------
  /// The card colour of the current visual setting, for every card now and later.
  void SetCardBackground(engine::Color color);

  /// Gathers the card variants beside the module prefabs from the bound content library.
  void Inject(engine::Container& container) override;
  void Awake() override;
  void OnDestroy() override;

  /// Loads the card variant files of `content` (card_variant_files.h) for the step cards
  /// made from now on, in place of any gathered before.
  void GatherCardVariants(engine::ContentLibrary& content);

 private:
  InstructionUIHelper* CreateCard(const engine::Ref<engine::Object>& cardTemplate,
                                  std::vector<engine::Ref<InstructionUIHelper>>& list);
  [[nodiscard]] InstructionUIHelper* StepAt(int index) const;
  void RevealStep(int index);
  void SetStepCardsVisible(bool visible);
  void SetCrateCardsVisible(bool visible);
  void TriggerAnimation(const char* trigger);
  /// Runs `action` now, or after `delay` seconds unless ClearInstructions has torn the bomb's
  /// cards down in the meantime.
  void RunForThisBomb(std::function<void()> action, float delay);
  [[nodiscard]] engine::Object* CardParent() const;
  void SetRowX(float x);

  std::vector<engine::Ref<InstructionUIHelper>> instructionSteps;
  std::vector<engine::Ref<InstructionUIHelper>> openCrateInstructions;
  /// Both kinds of card in the order they were made.
  std::vector<engine::Ref<InstructionUIHelper>> m_createdCards;
  /// The card variant templates every step card adds to its own (GatherCardVariants).
  std::vector<engine::Ref<engine::Object>> m_cardVariants;
  std::optional<engine::Color> m_cardBackground;
  std::function<void()> m_touchScreenReleased;
  /// Bumped by ClearInstructions so that delayed shows of a torn-down bomb do nothing.
  int m_generation = 0;
};

}  // namespace game
