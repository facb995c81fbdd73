/*
 * Builds the row of instruction cards for a bomb and reveals, selects and checks them as modules
 * are completed. Cards are created, counted and then filled, and each is kept both in a list for
 * its kind and in m_createdCards, which holds creation order. Callers speak in module indices;
 * instructionsNotShown and checkMarksSkipped turn these into card indices, because several modules
 * can share a card. Delayed showing and hiding is tied to m_generation, which ClearInstructions
 * advances so that actions left from one bomb do not touch the next. The class-wide card counter
 * is not reset here.
 */
#include "game/guidance/instructions/instructions_panel.h"

#include "engine/anim/animator.h"
#include "engine/content/content_library.h"
#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "game/guidance/instructions/card_variant_files.h"
#include "game/guidance/instructions/i_instruction_crate.h"
#include "game/modules/base/i_crate_event.h"

namespace game {

void InstructionsPanel::Inject(engine::Container& container) {
  // Without a content library no variants are gathered, and step cards have only those of their
  // own template.
  if (auto* content = container.TryResolve<engine::ContentLibrary>()) GatherCardVariants(*content);
}

void InstructionsPanel::GatherCardVariants(engine::ContentLibrary& content) {
  // Emptied first so that gathering again does not list each variant twice.
  m_cardVariants.clear();
  for (const std::string& path : FindCardVariants(content.contentDir())) {
    // A broken file is reported by the library (and the validator); its kind shows no card.
    if (engine::Object* variant = content.LoadTemplate(path)) m_cardVariants.emplace_back(variant);
  }
}

void InstructionsPanel::Awake() {
  if (PointerRelay* relay = instructionsTouchScreen.get()) {
    relay->onPointerUp.AddUnique(this, [this](const engine::PointerEventData&) {
      // Copied first: the action may replace itself or tear the panel down.
      if (auto action = m_touchScreenReleased) action();
    });
  }
}

void InstructionsPanel::OnDestroy() {
  // The handler captures this panel, so it must be removed before the panel goes; the owner passed
  // to AddUnique identifies it.
  if (PointerRelay* relay = instructionsTouchScreen.get()) relay->onPointerUp.RemoveOwner(this);
}

// ---- cards -----------------------------------------------------------------------------------

engine::Object* InstructionsPanel::CardParent() const {
  // Cards go directly under the panel when no row is set.
  engine::Object* row = instructionsStepsPanel.get();
  return row ? row : &object();
}

InstructionUIHelper* InstructionsPanel::CreateCard(const engine::Ref<engine::Object>& cardTemplate,
                                                   std::vector<engine::Ref<InstructionUIHelper>>& list) {
  const engine::Object* original = cardTemplate.get();
  DEFUSE_CHECK_OR_RETURN(original, nullptr, "InstructionsPanel: no card template to instantiate");
  engine::Object* copy = world().Instantiate(*original, CardParent());
  auto* card = copy ? copy->GetComponent<InstructionUIHelper>() : nullptr;
  if (!card) {
    engine::log::Error("InstructionsPanel: the card template has no InstructionUIHelper");
    // The stray copy is removed so that it does not take up a place in the row, and it is never
    // counted.
    if (copy) world().Destroy(copy);
    return nullptr;
  }
  // The counter counts cards the moment they exist, before they are filled, so that a card
  // takes the number of its place in the row whichever kind came before it.
  ++InstructionUIHelper::instanciatedInstructions;
  // Covers a background chosen before this card existed; SetCardBackground handles the cards that
  // already do.
  if (m_cardBackground) card->SetCardBackground(*m_cardBackground);
  list.emplace_back(card);
  m_createdCards.emplace_back(card);
  return card;
}

InstructionUIHelper* InstructionsPanel::InstantiateInstruction() {
  InstructionUIHelper* card = CreateCard(stepInstruction, instructionSteps);
  if (!card) return nullptr;
  // Has to happen before SetupInfo, which picks the card's variant from those present at that
  // moment.
  for (const auto& variant : m_cardVariants) {
    if (const engine::Object* v = variant.get()) card->AddVariant(*v);
  }
  return card;
}

InstructionUIHelper* InstructionsPanel::InstantiateCrateInstruction() {
  return CreateCard(crateInstruction, openCrateInstructions);
}

void InstructionsPanel::AddStepCard(ModuleClass* module, int order) {
  if (InstructionUIHelper* card = InstantiateInstruction()) card->SetupInfo(module, order);
}

namespace {

/// A bomb's crate event seen as the panel's crate.
class CrateEventCards final : public IInstructionCrate {
 public:
  // Holds only a reference to the event. AddCrateCard keeps this adapter on the stack for a single
  // call, and the card does not store it.
  explicit CrateEventCards(ICrateEvent& event) : m_event(event) {}
  [[nodiscard]] bool usedInstructions() const override { return m_event.usedInstructions(); }
  void SetUsedInstructions(bool used) override { m_event.SetUsedInstructions(used); }
  [[nodiscard]] std::vector<ModuleClass*> CrateModules() const override { return m_event.CrateModules(); }

 private:
  ICrateEvent& m_event;
};

}  // namespace

void InstructionsPanel::AddCrateCard(ICrateEvent& crate) {
  CrateEventCards cards(crate);
  AddCrateCard(static_cast<IInstructionCrate&>(cards));
}

InstructionUIHelper* InstructionsPanel::AddCrateCard(IInstructionCrate& crate) {
  // Asked before the card is made: SetupOpenCrate tests it too, but by then a card would stand in
  // the row and have used up a number.
  if (crate.usedInstructions()) return nullptr;
  InstructionUIHelper* card = InstantiateCrateInstruction();
  if (card) card->SetupOpenCrate(crate);
  return card;
}

void InstructionsPanel::ClearInstructions() {
  for (const auto& entry : m_createdCards) {
    if (InstructionUIHelper* card = entry.get()) {
      // Out of the row at once: the destruction itself waits for the end of the frame, and
      // the next bomb's cards may be laid out before then.
      card->object().SetActive(false);
      world().Destroy(&card->object());
    }
  }
  instructionSteps.clear();
  openCrateInstructions.clear();
  m_createdCards.clear();
  // Both offsets belong to one bomb's cards; carried over, they would point the next bomb's
  // modules at the wrong cards.
  instructionsNotShown = 0;
  checkMarksSkipped = 0;
  // Actions still waiting in RunForThisBomb hold the old value and do nothing when they fire.
  ++m_generation;
  // RevealStep may have scrolled the row, and new cards start from its beginning.
  SetRowX(0.0F);
}

InstructionUIHelper* InstructionsPanel::StepAt(int index) const {
  // Indices arrive with an offset subtracted and may fall outside the list; callers take null as
  // nothing to do.
  if (index < 0 || static_cast<size_t>(index) >= instructionSteps.size()) return nullptr;
  return instructionSteps[static_cast<size_t>(index)].get();
}

// ---- revealing -----------------------------------------------------------------------------------

void InstructionsPanel::HideNextSteps(int stepToShow) {
  for (size_t i = 0; i < instructionSteps.size(); ++i) {
    // Covers only later cards: 0 leaves the first as it is and covers the rest, and -1 covers them
    // all. Covers already in place are not removed.
    if (static_cast<int>(i) <= stepToShow) continue;
    if (InstructionUIHelper* card = instructionSteps[i].get()) card->Hide();
  }
}

void InstructionsPanel::RevealStep(int index) {
  InstructionUIHelper* card = StepAt(index);
  if (!card) return;
  card->Unhide();
  // A card far along the row would be off screen: the row moves left to bring it in.
  auto* row = CardParent()->GetComponent<engine::RectTransform>();
  if (!row) return;
  // The card's position is read just below, so the layout has to be current first.
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*row);
  auto* rect = card->GetComponent<engine::RectTransform>();
  // The position compared is the card's place within the row, which scrolling does not change;
  // each reveal past the threshold moves the row by one step.
  if (rect && rect->anchoredPosition.x >= kRevealScrollThreshold) SetRowX(row->anchoredPosition.x + kRevealScrollStep);
}

void InstructionsPanel::InstructionAfterOpening(int /*modules*/) {
  // Shifts later reveals one card onward, as card 1 is uncovered here. From 0 the offset becomes
  // -1, so a following call for module 1 reveals card 2.
  --instructionsNotShown;
  RevealStep(1);
}

void InstructionsPanel::ShowNextInstructionStep(int completedModule, bool isSameStep) {
  if (isSameStep) {
    // No card is revealed while the step goes on. After one such call, module 3 reveals card 2.
    ++instructionsNotShown;
    return;
  }
  RevealStep(completedModule - instructionsNotShown);
}

void InstructionsPanel::ShowInstructionCheckMark(int completedModule, bool isSameStep) {
  if (isSameStep) {
    // Counted apart from instructionsNotShown, because opening the bomb shifts the reveals but not
    // the check marks.
    ++checkMarksSkipped;
    return;
  }
  if (InstructionUIHelper* card = StepAt(completedModule - checkMarksSkipped)) card->ShowCheckMark();
}

void InstructionsPanel::SelectInstruction(int currentModule) {
  // Uses the check mark offset, so a module selects the same card that its completion would check.
  if (InstructionUIHelper* card = StepAt(currentModule - checkMarksSkipped)) card->SelectStepItem();
}

void InstructionsPanel::UnselectInstruction(int currentModule) {
  if (InstructionUIHelper* card = StepAt(currentModule - checkMarksSkipped)) card->UnselectStepItem();
}

// ---- showing and hiding ----------------------------------------------------------------------------

void InstructionsPanel::SetStepCardsVisible(bool visible) {
  for (const auto& entry : instructionSteps) {
    InstructionUIHelper* card = entry.get();
    // A solved card has shrunk away for good; showing the steps again must not bring it back.
    if (card && !(visible && card->IsChecked())) card->object().SetActive(visible);
  }
}

void InstructionsPanel::SetCrateCardsVisible(bool visible) {
  for (const auto& entry : openCrateInstructions) {
    if (InstructionUIHelper* card = entry.get()) card->object().SetActive(visible);
  }
}

void InstructionsPanel::TriggerAnimation(const char* trigger) {
  engine::Object* row = instructionsStepsPanel.get();
  auto* animator = row ? row->GetComponent<engine::Animator>() : nullptr;
  // A row without an animator, or one lacking this trigger, changes state without the animation.
  if (animator && animator->HasParameter(trigger)) animator->SetTrigger(trigger);
}

void InstructionsPanel::RunForThisBomb(std::function<void()> action, float delay) {
  // With no delay the action runs before this call returns, which callers showing one set of cards
  // and hiding another depend on for their order.
  if (delay <= 0.0F) {
    action();
    return;
  }
  // The generation is copied now and compared when the delay ends; a ClearInstructions in between
  // makes the two differ.
  Invoke(
      [this, generation = m_generation, action = std::move(action)] {
        if (generation == m_generation) action();
      },
      delay);
}

void InstructionsPanel::ToggleShowInstructionSteps(bool show, bool animate, float delayToAnimate) {
  // Only showing can be animated; hiding takes effect at once and ignores the delay.
  if (!(show && animate)) {
    SetStepCardsVisible(show);
    return;
  }
  RunForThisBomb(
      [this] {
        TriggerAnimation("Intro");
        SetStepCardsVisible(true);
      },
      delayToAnimate);
}

void InstructionsPanel::ToggleShowOpenCrateInstructions(bool show, bool animate, float delayToAnimate) {
  if (!animate) {
    SetCrateCardsVisible(show);
    return;
  }
  if (show) {
    RunForThisBomb([this] { SetCrateCardsVisible(true); }, delayToAnimate);
    return;
  }
  // The cards stay active for kCrateCardsHideDelay after the trigger, since deactivating them now
  // would cut the animation off. The caller's delay is not used here.
  TriggerAnimation("End");
  RunForThisBomb([this] { SetCrateCardsVisible(false); }, kCrateCardsHideDelay);
}

void InstructionsPanel::ShowNormalInstructions() {
  // The step cards wait for a delay of 0.5, while the "End" trigger for the crate cards fires
  // within this call.
  ToggleShowInstructionSteps(true, true, 0.5F);
  ToggleShowOpenCrateInstructions(false, true, 0.0F);
}

void InstructionsPanel::ShowOpenCrateInstructions() {
  ToggleShowOpenCrateInstructions(true, true, 0.0F);
  ToggleShowInstructionSteps(false, false, 0.0F);
}

void InstructionsPanel::HideOpenCrateInstructions() {
  ToggleShowOpenCrateInstructions(false, true, 0.0F);
}

void InstructionsPanel::SetRowX(float x) {
  engine::Object* row = instructionsStepsPanel.get();
  if (!row) return;
  // A row in the UI layout moves by its anchored position, a plain object by its local one; only x
  // changes in either case.
  if (auto* rect = row->GetComponent<engine::RectTransform>()) {
    rect->anchoredPosition.x = x;
  } else {
    engine::Vec3 p = row->transform().localPosition();
    p.x = x;
    row->transform().SetLocalPosition(p);
  }
}

// ---- the panel ----------------------------------------------------------------------------------------

void InstructionsPanel::SetPanelVisible(bool visible) {
  // The panel's visibility is that of its touch screen object, so hiding it leaves the active
  // state of each card as it was.
  if (PointerRelay* relay = instructionsTouchScreen.get()) relay->object().SetActive(visible);
}

bool InstructionsPanel::IsPanelVisible() const {
  const PointerRelay* relay = instructionsTouchScreen.get();
  // Also false when a parent of the touch screen is inactive, even after SetPanelVisible(true).
  return relay && relay->object().activeInHierarchy();
}

void InstructionsPanel::SetTouchScreenReleased(std::function<void()> action) {
  m_touchScreenReleased = std::move(action);
}

void InstructionsPanel::SetCardBackground(engine::Color color) {
  // Remembered for cards created later, which receive it in CreateCard.
  m_cardBackground = color;
  for (const auto& entry : m_createdCards) {
    if (InstructionUIHelper* card = entry.get()) card->SetCardBackground(color);
  }
}

std::vector<InstructionCardState> InstructionsPanel::Cards() const {
  std::vector<InstructionCardState> cards;
  cards.reserve(m_createdCards.size());
  for (const auto& entry : m_createdCards) {
    // Creation order, with step and crate cards mixed and solved or covered cards included;
    // entries whose card no longer exists are skipped.
    if (const InstructionUIHelper* card = entry.get()) cards.push_back(card->State());
  }
  return cards;
}

DEFUSE_COMPONENT_TYPE(InstructionsPanel)

}  // namespace game
