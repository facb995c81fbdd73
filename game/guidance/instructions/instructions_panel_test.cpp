/*
 * Checks the instruction panel as the game builds it, from its real content prefab inside a small
 * UI world. The fixture's constructor binds the content library, instantiates the panel and leaves
 * it null on failure, so the tests assert it before use. Tests add cards for fake modules or a
 * fake crate, call the panel, and read the result from Cards() or from the card objects
 * themselves. Animations, delays and layout advance as the world is ticked, so a test ticks past
 * them before it checks their result.
 */
#include "game/guidance/instructions/instructions_panel.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/anim/animator.h"
#include "engine/content/content_library.h"
#include "engine/di/container.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_test_fixture.h"
#include "game/guidance/instructions/i_instruction_crate.h"
#include "game/guidance/instructions/instruction_ui_helper.h"
#include "game/modules/base/module_class.h"

namespace game {
namespace {

/// A module that looks however the test says.
class LookModule : public ModuleClass {
  DEFUSE_COMPONENT(LookModule)
 public:
  ModuleLooks looks;
  [[nodiscard]] ModuleLooks GetLooks() const override { return looks; }
};

// A crate held in plain fields. The panel sets the used flag through SetUsedInstructions() when it
// makes the card and finds it set on a second call, which is how one crate gets a single card. The
// modules are borrowed from the world, not owned.
class FakeCrate : public IInstructionCrate {
 public:
  bool used = false;
  std::vector<ModuleClass*> modules;
  [[nodiscard]] bool usedInstructions() const override { return used; }
  void SetUsedInstructions(bool value) override { used = value; }
  [[nodiscard]] std::vector<ModuleClass*> CrateModules() const override { return modules; }
};

const engine::Color kRed(1, 0, 0, 1);

class InstructionsPanelTest : public engine::testing::UiTest {
 protected:
  InstructionsPanelTest() {
    SetScreen(1080, 1920);
    // The card counter is static and outlives the panel of a test, so without this reset the
    // numbers would carry on from the test that ran before in the same process.
    InstructionUIHelper::ResetInstructionsCounter();
    // As in the game: the panel gathers the card variants beside the module prefabs from the
    // bound content library.
    container.BindSingle<engine::ContentLibrary>(library);
    // The container has to be on the world before Instantiate(), because the panel takes the
    // library from it when it is injected.
    world.SetContainer(&container);
    engine::Object* root = library.Instantiate("ui/instructions/instructions_panel", canvasObject);
    // A constructor cannot use the fatal ASSERT macros, so a failed load is reported here and
    // panel stays null for the test's own ASSERT_NE to stop on.
    EXPECT_TRUE(library.errors().empty()) << (library.errors().empty() ? "" : library.errors()[0].ToString());
    panel = root ? root->GetComponent<InstructionsPanel>() : nullptr;
  }

  LookModule* Module(ModuleType kind, ModuleLooks looks = {}, bool grouped = false) {
    auto* m = world.CreateObject("module")->AddComponent<LookModule>();
    m->moduleType = kind;
    m->groupInfo = grouped;
    m->looks = std::move(looks);
    return m;
  }
  static ModuleLooks Looks(std::string label, std::string text = {}, std::string colorName = {},
                           std::optional<engine::Color> color = {}) {
    ModuleLooks l;
    l.label = std::move(label);
    l.text = std::move(text);
    l.colorName = std::move(colorName);
    l.color = color;
    return l;
  }
  // Order positions restart at 0 on each call, while the printed numbers come from the shared
  // counter: three steps after one crate card have orders 0 to 2 and numbers 2 to 4.
  void AddSteps(int count) {
    for (int i = 0; i < count; ++i) panel->AddStepCard(Module(ModuleType::Switch, Looks("S" + std::to_string(i))), i);
  }
  // Counts step cards only, so Step(0) can be Cards()[1] when a crate card was made first. at()
  // throws on a bad index instead of reading past the end.
  InstructionUIHelper& Step(size_t i) { return *panel->InstructionSteps().at(i).get(); }
  static std::vector<int> Numbers(const std::vector<InstructionCardState>& cards) {
    std::vector<int> out;
    for (const auto& c : cards) out.push_back(c.number);
    return out;
  }

  // The container is a member and dies before the base class's world, so the world must let go of
  // it here, or components destroyed later would reach a dead container.
  ~InstructionsPanelTest() override { world.SetContainer(nullptr); }

  engine::ContentLibrary library{world, DEFUSE_CONTENT_DIR};
  engine::Container container;
  InstructionsPanel* panel = nullptr;
};

TEST_F(InstructionsPanelTest, NumbersStepCardsFromOneAndCrateCardsFirst) {
  ASSERT_NE(panel, nullptr);
  AddSteps(3);
  EXPECT_EQ(Numbers(panel->Cards()), (std::vector<int>{1, 2, 3}));

  // The next bomb: a crate card made first takes number 1 and pushes the steps up.
  panel->ClearInstructions();
  panel->ResetInstructionsCounter();
  FakeCrate crate;
  crate.modules = {Module(ModuleType::Wire, Looks("", "", "RED", kRed))};
  // The first call makes the card and marks the crate used; the second finds the mark and returns
  // null, so number 2 is still free for the first step.
  ASSERT_NE(panel->AddCrateCard(crate), nullptr);
  EXPECT_TRUE(crate.used);
  EXPECT_EQ(panel->AddCrateCard(crate), nullptr) << "a crate gets its cards once";
  AddSteps(3);
  const auto cards = panel->Cards();
  EXPECT_EQ(Numbers(cards), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(cards[0].crate);
  EXPECT_EQ(cards[0].text, "RED");
  EXPECT_FALSE(cards[1].crate);
  EXPECT_EQ(Step(0).number->text, "2") << "the number is printed on the card";
}

TEST_F(InstructionsPanelTest, EachVariantShowsWhatTheModuleLooksLike) {
  ASSERT_NE(panel, nullptr);
  panel->AddStepCard(Module(ModuleType::Wire, Looks("", "", "RED", kRed)), 0);
  panel->AddStepCard(Module(ModuleType::Clock, Looks("", "11:00")), 1);
  panel->AddStepCard(Module(ModuleType::HoldButton, Looks("", "", "BLUE", engine::Color(0, 0, 1, 1))), 2);
  panel->AddStepCard(Module(ModuleType::Switch, Looks("Alpha")), 3);
  // A step without a module still gets a card, of kind Screws.
  panel->AddStepCard(nullptr, 4);
  const auto cards = panel->Cards();
  ASSERT_EQ(cards.size(), 5U);

  EXPECT_EQ(cards[0].kind, ModuleType::Wire);
  ASSERT_TRUE(cards[0].tint.has_value());
  EXPECT_EQ(*cards[0].tint, kRed);
  EXPECT_EQ(Step(0).currentItem()->imageToColor->color, kRed) << "the wire icon itself is tinted";
  EXPECT_EQ(cards[1].text, "11:00");
  EXPECT_EQ(cards[2].text, "BLUE");
  EXPECT_EQ(cards[3].text, "ALPHA");
  EXPECT_EQ(cards[4].kind, ModuleType::Screws);

  // Exactly the chosen variant is shown, with its caption.
  for (size_t i = 0; i < 4; ++i) {
    InstructionUIHelper& card = Step(i);
    ASSERT_NE(card.currentItem(), nullptr);
    for (const auto& item : card.itens) EXPECT_EQ(item->object().activeSelf(), item.get() == card.currentItem());
    EXPECT_TRUE(card.currentItem()->captionText->object().activeSelf());
  }
}

TEST_F(InstructionsPanelTest, AKindWithoutAVariantShowsNoVariant) {
  ASSERT_NE(panel, nullptr);
  // Neither value has a variant on the card. The looks are filled in completely, so an empty text
  // and tint can only come from the missing variant.
  for (ModuleType kind : {ModuleType::None, static_cast<ModuleType>(32)}) {
    panel->AddStepCard(Module(kind, Looks("label", "text", "RED", kRed)), 0);
    InstructionUIHelper& card = Step(panel->InstructionSteps().size() - 1);
    EXPECT_EQ(card.currentItem(), nullptr);
    for (const auto& item : card.itens) EXPECT_FALSE(item->object().activeSelf());
    const InstructionCardState state = card.State();
    EXPECT_TRUE(state.text.empty());
    EXPECT_FALSE(state.tint.has_value());
  }
}

TEST_F(InstructionsPanelTest, ACheckedCardShrinksAwayInHalfASecondAndTheRowClosesUp) {
  ASSERT_NE(panel, nullptr);
  AddSteps(3);
  // The layout needs a frame to place the cards; the position read below is the baseline for the
  // later moves.
  world.TickFrames(1);
  auto* second = Step(1).GetComponent<engine::RectTransform>();
  const float secondX = second->anchoredPosition.x;
  const engine::Vec2 fullSize = Step(0).GetComponent<engine::RectTransform>()->sizeDelta;

  panel->ShowInstructionCheckMark(0, false);
  EXPECT_TRUE(Step(0).checkMark->activeSelf());
  EXPECT_TRUE(panel->Cards()[0].checked);

  // The shrink takes 30 frames, half a second at 60 frames a second, so after 15 the scale is near
  // 1 - 15/30 = 0.5.
  world.TickFrames(15);
  EXPECT_NEAR(Step(0).transform().localScale().x, 0.5F, 0.02F);
  EXPECT_LT(Step(0).GetComponent<engine::RectTransform>()->sizeDelta.x, fullSize.x);
  EXPECT_LT(second->anchoredPosition.x, secondX) << "the layout follows the shrinking card";
  EXPECT_TRUE(Step(0).object().activeSelf());

  world.TickFrames(15);
  EXPECT_FALSE(Step(0).object().activeSelf());
  // The second card ends where the first began: it moves left by one full card width plus the
  // spacing that went with it.
  EXPECT_NEAR(second->anchoredPosition.x, secondX - (fullSize.x + 12.0F), 0.5F) << "12: the row's spacing";

  // Showing the steps again does not bring a solved card back.
  panel->ToggleShowInstructionSteps(true, false, 0.0F);
  EXPECT_FALSE(Step(0).object().activeSelf());
  EXPECT_TRUE(Step(1).object().activeSelf());
}

TEST_F(InstructionsPanelTest, WhileACheckedCardShrinksNoWordsAreDrawnInIt) {
  ASSERT_NE(panel, nullptr);
  panel->AddStepCard(Module(ModuleType::CoveredButton, Looks("", "RED BUTTON")), 0);
  world.TickFrames(1);
  panel->ShowInstructionCheckMark(0, false);
  // Every frame of the shrink, a text still drawn has room for a line of itself: a caption
  // squeezed narrower than its letters would wrap into a column out of the card.
  for (int frame = 0; frame < 30; ++frame) {
    world.TickFrames(1);
    if (!Step(0).object().activeInHierarchy()) break;
    for (engine::Text* text : Step(0).GetComponentsInChildren<engine::Text>(false)) {
      if (!text->object().activeInHierarchy() || text->text.empty()) continue;
      const engine::Rect r = text->GetComponent<engine::RectTransform>()->rect();
      EXPECT_GE(r.width, text->fontSize) << "frame " << frame << ": \"" << text->text << "\"";
      EXPECT_GE(r.height, text->fontSize) << "frame " << frame << ": \"" << text->text << "\"";
    }
  }
}

TEST_F(InstructionsPanelTest, SkippedCheckMarksShiftWhichCardIsTicked) {
  ASSERT_NE(panel, nullptr);
  AddSteps(3);
  panel->ShowInstructionCheckMark(0, false);
  // The true flag ticks no card but raises checkMarksSkipped to 1, so the next call, for order
  // position 2, ticks card 2 - 1 = 1 and card 2 stays open.
  panel->ShowInstructionCheckMark(1, true);  // a second order position of the same module
  panel->ShowInstructionCheckMark(2, false);
  EXPECT_EQ(panel->checkMarksSkipped, 1);
  const auto cards = panel->Cards();
  EXPECT_TRUE(cards[0].checked);
  EXPECT_TRUE(cards[1].checked);
  EXPECT_FALSE(cards[2].checked);
}

TEST_F(InstructionsPanelTest, HideNextStepsCoversLaterCardsUntilTheyAreRevealed) {
  ASSERT_NE(panel, nullptr);
  AddSteps(6);
  panel->HideNextSteps(0);
  auto hidden = [&] {
    std::vector<bool> out;
    for (const auto& c : panel->Cards()) out.push_back(c.hidden);
    return out;
  };
  EXPECT_EQ(hidden(), (std::vector<bool>{false, true, true, true, true, true}));

  auto* row = panel->instructionsStepsPanel->GetComponent<engine::RectTransform>();
  const float rowX = row->anchoredPosition.x;
  panel->InstructionAfterOpening(3);
  EXPECT_EQ(panel->instructionsNotShown, -1);
  EXPECT_EQ(hidden(), (std::vector<bool>{false, false, true, true, true, true}));
  EXPECT_EQ(row->anchoredPosition.x, rowX) << "the second card is near the start of the row";

  // With one step skipped, solving order position 4 reveals card 3, far enough along the row
  // (x >= 500) that the row moves left.
  panel->ShowNextInstructionStep(2, true);
  panel->ShowNextInstructionStep(2, true);
  // The offset stood at -1, and each repeated position adds 1, which gives -1 + 2 = 1; position 4
  // then reveals card 4 - 1 = 3. Card 2 is passed over and stays covered.
  panel->ShowNextInstructionStep(4, false);
  EXPECT_EQ(hidden(), (std::vector<bool>{false, false, true, false, true, true}));
  EXPECT_GE(Step(3).GetComponent<engine::RectTransform>()->anchoredPosition.x, 500.0F);
  EXPECT_EQ(row->anchoredPosition.x, rowX - 120.0F);
}

TEST_F(InstructionsPanelTest, ClearInstructionsResetsEverything) {
  ASSERT_NE(panel, nullptr);
  AddSteps(5);
  FakeCrate crate;
  crate.modules = {Module(ModuleType::Switch, Looks("a"))};
  panel->AddCrateCard(crate);
  // The true flags and the row position set by hand move these values away from their start, so
  // that the reset has something to undo.
  panel->ShowInstructionCheckMark(1, true);
  panel->ShowNextInstructionStep(4, false);  // moves the row left
  panel->ShowNextInstructionStep(1, true);
  auto* row = panel->instructionsStepsPanel->GetComponent<engine::RectTransform>();
  row->anchoredPosition = engine::Vec2(-240.0F, -300.0F);
  // References are gathered before the clear, which empties the list. Each one turns false once
  // its object is destroyed, so holding them does not keep a card alive.
  std::vector<engine::Ref<engine::Object>> cardObjects;
  for (size_t i = 0; i < panel->InstructionSteps().size(); ++i) cardObjects.emplace_back(&Step(i).object());

  panel->ClearInstructions();
  EXPECT_TRUE(panel->Cards().empty());
  EXPECT_TRUE(panel->InstructionSteps().empty());
  EXPECT_TRUE(panel->OpenCrateInstructions().empty());
  EXPECT_EQ(panel->checkMarksSkipped, 0);
  EXPECT_EQ(panel->instructionsNotShown, 0);
  EXPECT_EQ(row->anchoredPosition, engine::Vec2(0.0F, -300.0F)) << "x back to 0, y kept";
  world.TickFrames(1);
  for (const auto& o : cardObjects) EXPECT_FALSE(o) << "cards are destroyed at the end of the frame";
  EXPECT_EQ(panel->instructionsStepsPanel->childCount(), 0U);

  panel->ResetInstructionsCounter();
  AddSteps(1);
  EXPECT_EQ(Numbers(panel->Cards()), (std::vector<int>{1}));
}

TEST_F(InstructionsPanelTest, ReleasingATouchOnTheOpenPanelCallsTheActionAndAPressDoesNot) {
  ASSERT_NE(panel, nullptr);
  int released = 0;
  panel->SetTouchScreenReleased([&] { ++released; });
  const engine::Vec2 middle(540, 900);

  TouchTap(1, middle, middle);
  EXPECT_EQ(released, 0) << "a closed panel has no touch area";

  panel->SetPanelVisible(true);
  EXPECT_TRUE(panel->IsPanelVisible());
  world.input().QueueTouch(1, engine::TouchPhase::Began, middle);
  world.TickFrames(3);
  EXPECT_EQ(released, 0);
  TouchRelease(1, middle);
  EXPECT_EQ(released, 1);

  MouseTap(middle, engine::Vec2(100, 100));
  EXPECT_EQ(released, 2) << "a release anywhere after a press on the area counts";
}

TEST_F(InstructionsPanelTest, ACrateOfGroupedSwitchesListsTheirLabelsOnOneVariant) {
  ASSERT_NE(panel, nullptr);
  FakeCrate crate;
  crate.modules = {Module(ModuleType::Wire, Looks("", "", "RED", kRed)),
                   Module(ModuleType::Switch, Looks("alpha"), true), Module(ModuleType::Switch, Looks("beta"), true),
                   Module(ModuleType::Switch, Looks("gamma"), true)};
  InstructionUIHelper* card = panel->AddCrateCard(crate);
  ASSERT_NE(card, nullptr);

  const auto& entries = card->CrateInstructionStepItems();
  // There is one entry for each module, in crate order. A module merged into its neighbour's
  // variant has a null entry, so the four modules give two filled and two empty slots.
  ASSERT_EQ(entries.size(), 4U);
  ASSERT_TRUE(entries[0]);
  ASSERT_TRUE(entries[1]);
  EXPECT_FALSE(entries[2]) << "grouped with the switch before it";
  EXPECT_FALSE(entries[3]);
  EXPECT_NE(entries[0].get(), entries[1].get()) << "a new kind gets its own copy of the base variant";
  EXPECT_EQ(entries[0]->CaptionText(), "RED") << "a wire has no label: it is named by its colour";
  EXPECT_EQ(entries[0]->Tint(), kRed);
  EXPECT_EQ(entries[1]->CaptionText(), "ALPHA BETA GAMMA");
  EXPECT_FALSE(entries[1]->Tint().has_value());
  EXPECT_NE(entries[1]->imageToColor->color, kRed) << "the copy of the tinted base starts untinted";
  EXPECT_EQ(card->State().text, "RED ALPHA BETA GAMMA");
}

TEST_F(InstructionsPanelTest, AnimatedShowsWaitTheirDelay) {
  ASSERT_NE(panel, nullptr);
  AddSteps(2);
  FakeCrate crate;
  crate.modules = {Module(ModuleType::Switch, Looks("a"))};
  InstructionUIHelper* crateCard = panel->AddCrateCard(crate);
  panel->ShowOpenCrateInstructions();
  EXPECT_TRUE(crateCard->object().activeSelf());
  EXPECT_FALSE(Step(0).object().activeSelf());
  EXPECT_TRUE(panel->Cards()[1].hidden) << "a step card the panel does not show cannot be read";

  panel->ShowNormalInstructions();
  // The switch is due after half a second: 0.4 is still before it, and the further 0.2 makes 0.6,
  // past it.
  world.Tick(0.4);
  EXPECT_FALSE(Step(0).object().activeSelf());
  EXPECT_TRUE(crateCard->object().activeSelf());
  world.Tick(0.2);
  EXPECT_TRUE(Step(0).object().activeSelf());
  EXPECT_FALSE(crateCard->object().activeSelf());
  // The animator takes up the trigger on its next update, so the state is read a frame later.
  world.TickFrames(1);
  EXPECT_EQ(panel->instructionsStepsPanel->GetComponent<engine::Animator>()->GetCurrentStateInfo().name, "Intro");

  // A delayed show of a bomb that has been torn down does nothing.
  panel->ToggleShowInstructionSteps(false, false, 0.0F);
  // This show waits 0.3 seconds and the cards are cleared first. The tick of 0.5 passes its due
  // time, and the generation bumped by the clear keeps it from acting on destroyed cards.
  panel->ToggleShowInstructionSteps(true, true, 0.3F);
  engine::Ref<engine::Object> first(&Step(0).object());
  panel->ClearInstructions();
  world.Tick(0.5);
  EXPECT_FALSE(first);
}

TEST_F(InstructionsPanelTest, CardBackgroundAndHighlight) {
  ASSERT_NE(panel, nullptr);
  const engine::Color setting(0.2F, 0.5F, 0.3F, 1.0F);
  AddSteps(1);
  // One card exists before the colour is set and one is made after it, so both the repaint and the
  // remembered colour are checked.
  panel->SetCardBackground(setting);
  AddSteps(1);
  EXPECT_EQ(Step(0).m_backgroundImage->color, setting);
  EXPECT_EQ(Step(1).m_backgroundImage->color, setting);

  InstructionUIHelper& card = Step(1);
  panel->SelectInstruction(1);
  EXPECT_TRUE(card.m_SelectBgRectTransforms[0]->activeSelf());
  EXPECT_EQ(card.number->color, card.m_selectTextColor);
  EXPECT_EQ(card.numberBgImage->color, card.m_selectTextBgColor);
  panel->UnselectInstruction(1);
  EXPECT_FALSE(card.m_SelectBgRectTransforms[0]->activeSelf());
  EXPECT_EQ(card.number->color, card.m_defaultTextColor);
  panel->SelectInstruction(7);  // no such card: nothing happens
}

TEST_F(InstructionsPanelTest, TheStepCardTemplateHasOneVariantPerKind) {
  // The step card as the panel makes it: the template's own variants and those authored
  // beside the module prefabs.
  ASSERT_NE(panel, nullptr);
  InstructionUIHelper* card = panel->InstantiateInstruction();
  ASSERT_NE(card, nullptr);
  // A multiset keeps duplicates, so a kind with two variants counts as 2 and fails just as a
  // missing one does.
  std::multiset<ModuleType> kinds;
  for (auto* item : card->GetComponentsInChildren<InstructionStepItem>(true)) kinds.insert(item->moduleType);
  // The walk covers the enum's name table, so a kind added there without a card variant fails this
  // test by name.
  for (const auto& [name, kind] : engine::EnumNames<ModuleType>::Table()) {
    if (kind == ModuleType::None) continue;
    EXPECT_EQ(kinds.count(kind), 1U) << name;
  }
  EXPECT_EQ(kinds.count(ModuleType::None), 0U);
}

}  // namespace

DEFUSE_COMPONENT_TYPE(LookModule)

}  // namespace game
