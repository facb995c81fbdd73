// The dial played through the whole game, over the shipped content with the dial's test
// content on top (its bomb 1 carries a dial that is always asked). The scenario player knows
// nothing of dials: it reads the card and follows the dial's own solve hint.
#include <algorithm>
#include <string>

#include "tests/scenarios/bomb_player.h"

namespace {

using engine::Json;

class TestDialScenario : public scenarios::BombPlayer {
 protected:
  /// The first entry of `list` of kind TestDial (null when there is none).
  static const Json* Dial(const Json& list) {
    const auto it = std::find_if(list.begin(), list.end(), [](const Json& e) { return e["kind"] == "TestDial"; });
    return it == list.end() ? nullptr : &*it;
  }
};

TEST_F(TestDialScenario, TheScenarioPlayerTurnsTheDialToItsCardByTheDialsOwnHint) {
  Launch();
  ASSERT_EQ(Level()["levelIndex"], 0);
  const Json level = Level();
  const Json* card = Dial(level["cards"]);
  const Json* dial = Dial(level["modules"]);
  ASSERT_NE(card, nullptr) << "the dial has its card: " << level["cards"].dump();
  ASSERT_NE(dial, nullptr);
  EXPECT_EQ((*card)["text"], "6");
  const Json& steps = (*dial)["solve"]["steps"];
  ASSERT_EQ(steps.size(), 2U) << steps.dump();
  EXPECT_EQ(steps[0]["verb"], "tap");
  EXPECT_TRUE(steps[0]["untilCard"].get<bool>());
  EXPECT_EQ(steps[1]["verb"], "tap");
  const std::string readout = steps[0]["readout"];
  EXPECT_EQ(Readout(readout), "2") << "the dial starts at mark 2";

  ASSERT_TRUE(DefuseBomb());
  const Json after = ModuleState((*dial)["path"]);
  EXPECT_EQ(after.value("completed", false), true);
  EXPECT_EQ(after.value("accepted", false), true) << "the dial was the module its card asked for";
  EXPECT_EQ(Readout(readout), "6") << "set at the card's mark";
  EXPECT_EQ(Level()["gameState"], "Transition") << "the dial was the bomb's last module to solve";
}

}  // namespace
