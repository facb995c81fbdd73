// The crate steps of a bomb's cards: a drawn module inside the crate brings the crate's card
// first and holds the step cards back until the crate opens; a crate none of whose modules
// was drawn brings no card and holds nothing back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/levels/controller/level_test_fixtures.h"
#include "game/modules/base/i_crate_event.h"

namespace game {

/// A crate event the test opens by hand.
class RecordingCrate : public engine::Component, public ICrateEvent {
  DEFUSE_COMPONENT(RecordingCrate)

 public:
  template <typename T>
  static void DescribeFields(T& /*t*/) {}
  [[nodiscard]] bool usedInstructions() const override { return used; }
  void SetUsedInstructions(bool value) override { used = value; }
  [[nodiscard]] std::vector<ModuleClass*> CrateModules() const override { return {}; }
  [[nodiscard]] bool IsOpened() const override { return opened; }
  engine::Event<>& OpenedEvent() override { return openedEvent; }
  void Open() {
    opened = true;
    openedEvent.Invoke();
  }

  bool used = false;
  bool opened = false;
  engine::Event<> openedEvent;
};
DEFUSE_COMPONENT_TYPE(RecordingCrate)

namespace {

class CrateCardsTest : public testing::BombGameManagerTest {
 protected:
  /// Bomb 1: three modules in index order, the first of them inside the crate; `toSolve` of
  /// them asked for.
  void StartWithCrate(int toSolve) {
    w.levels->levels = {{1, {1}}};
    w.WriteBombFile(1, R"({"name": "bomb_1",
      "components": [{"type": "BombInfo", "m_SublevelIndex": 1, "modules": ["#M0", "#M1", "#M2"],
                      "modulesToSolve": )" + std::to_string(toSolve) + R"(, "fixedModuleOrder": false,
                      "mandatoryModulesID": [)" + (toSolve == 3 ? "0, 1, 2" : "1") + R"(], "specialEvent": "#"},
                     {"type": "RecordingCrate"}],
      "children": [
        {"name": "M0", "position": [-0.5, 0, 0], "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.4]},
          {"type": "TapToSolveModule", "moduleType": "Button", "isBlockedByPanel": true}]},
        {"name": "M1", "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.4]},
          {"type": "TapToSolveModule", "moduleType": "Button"}]},
        {"name": "M2", "position": [0.5, 0, 0], "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.4]},
          {"type": "TapToSolveModule", "moduleType": "Button"}]}]})");
    w.WriteScene();
    w.Load();
    w.harness.Tick(2);
  }
  RecordingCrate& crate() { return *c().currentBombObject()->GetComponent<RecordingCrate>(); }
};

TEST_F(CrateCardsTest, ADrawnModuleInTheCrateBringsItsCardFirstAndTheStepsComeWhenItOpens) {
  StartWithCrate(3);
  const std::vector<InstructionCardState>& cards = w.hud().cards;
  ASSERT_EQ(cards.size(), 4U) << "one crate card and three step cards";
  const auto crateCards = std::count_if(cards.begin(), cards.end(), [](const auto& k) { return k.crate; });
  EXPECT_EQ(crateCards, 1) << "a crate gets one card";
  EXPECT_TRUE(w.hud().crateCardsShown);
  EXPECT_FALSE(w.hud().stepsShown) << "the steps wait for the crate";

  crate().Open();
  EXPECT_TRUE(w.hud().stepsShown);
  EXPECT_FALSE(w.hud().crateCardsShown);
}

TEST_F(CrateCardsTest, ACrateWhoseModulesWereNotDrawnHoldsNoStepBack) {
  StartWithCrate(1);  // only M1 is asked for
  const std::vector<InstructionCardState>& cards = w.hud().cards;
  ASSERT_EQ(cards.size(), 1U);
  EXPECT_FALSE(cards[0].crate);
  EXPECT_FALSE(w.hud().crateCardsShown);
  EXPECT_TRUE(w.hud().stepsShown) << "with no crate card the player would face no card at all";
}

}  // namespace
}  // namespace game
