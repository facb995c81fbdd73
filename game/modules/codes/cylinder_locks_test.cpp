/*
 * Plays rows of three drums through taps on their knobs and checks the numbers shown, the
 * completions the host hears, and the hint. Row() places a row and lets it start, and Turn() makes
 * one whole step of one drum. The drums start at 1, so the taps a code needs follow from its
 * digits: "213" takes one, none and two. Most tests give the code through a provider to keep it
 * fixed.
 */
#include "game/modules/codes/cylinder_locks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/log_capture.h"
#include "game/modules/codes/test_password_provider.h"

namespace game {
namespace {

/// Lock rows of the game's content in front of the camera; taps are mouse taps.
class CylinderLocksTest : public testing::CodeModuleScene {
 protected:
  /// A row (x units to the side) that takes `code` from a provider, or draws its own.
  CylinderLocks* Row(const std::string& code = "", float x = 0.0F, bool ready = true) {
    CylinderLocks* row = Place<CylinderLocks>("modules/codes/cylinder_locks", x);
    // The provider has to be in place before the tick below, because Start reads the code once and
    // would draw its own without one.
    if (row && !code.empty()) row->m_passwordProvider.Reset(&Provider(code, ready)->object());
    world.TickFrames(1);  // it starts: drums and code set up
    return row;
  }
  /// Taps drum `i` and lets its turn end.
  void Turn(CylinderLocks& row, size_t i) {
    TapOn(*row.Drums()[i]->Knob());
    // The frames must outlast the turn, or the next tap would land on a turning drum and be
    // ignored.
    world.TickFrames(20);
  }
  static std::vector<int> Numbers(const CylinderLocks& row) {
    std::vector<int> out;
    for (const CylinderLock* d : row.Drums()) out.push_back(d->CurrentNumber());
    return out;
  }
};

// The middle drum passes its digit 5 on the fourth tap and reports it, but the outer drums still
// show 1, so the row stays unsolved for the whole round.
TEST_F(CylinderLocksTest, EachTapTurnsADrumOneNumberOnAndAfterNineComesOne) {
  CylinderLocks* row = Row("555");
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->Drums().size(), 3U);
  EXPECT_EQ(Numbers(*row), (std::vector<int>{1, 1, 1}));
  std::vector<int> shown;
  std::vector<std::string> labels;
  for (int tap = 0; tap < 9; ++tap) {
    Turn(*row, 1);
    shown.push_back(row->Drums()[1]->CurrentNumber());
    labels.push_back(row->Drums()[1]->Generator()->_currentLockNumber->_numberText->text);
  }
  EXPECT_EQ(shown, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 1}));
  EXPECT_EQ(labels, (std::vector<std::string>{"2", "3", "4", "5", "6", "7", "8", "9", "1"}))
      << "the label in the window prints the number";
  EXPECT_EQ(Numbers(*row), (std::vector<int>{1, 1, 1})) << "the other drums did not move";
  EXPECT_FALSE(row->IsCompleted());
  EXPECT_EQ(host.sounds, std::vector<std::string>(9, "switch"));
}

TEST_F(CylinderLocksTest, TapsWhileADrumTurnsAreIgnored) {
  CylinderLocks* row = Row("555");
  ASSERT_NE(row, nullptr);
  CylinderLock& drum = *row->Drums()[0];
  TapOn(*drum.Knob());
  EXPECT_TRUE(drum.IsTurning());
  // The visible state is checked mid-turn too, since it has to agree with the drum itself.
  EXPECT_TRUE(row->GetVisibleState()["drums"][0]["turning"].get<bool>());
  TapOn(*drum.Knob());
  TapOn(*drum.Knob());
  world.TickFrames(20);
  EXPECT_FALSE(drum.IsTurning());
  EXPECT_EQ(drum.CurrentNumber(), 2) << "three taps in one turn make one step";
  // The body turned one step about its left axis: the top came to the front.
  const engine::Quat expected = glm::angleAxis(glm::radians(-row->_rotationAngle), engine::Vec3(1, 0, 0));
  // Multiplying by the inverse of the expected rotation leaves the difference between the two,
  // whose angle is 0 when they match. The knob's parent is the body, the part that turns.
  EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(expected) * drum.Knob()->parent()->transform().localRotation())),
              0.0F, 0.01F);
}

TEST_F(CylinderLocksTest, AllDrumsOnTheProvidersCodeOpenTheRowOnce) {
  CylinderLocks* row = Row("213");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->_passwordText->text, "") << "a provider's code is not printed";
  Turn(*row, 0);
  EXPECT_FALSE(row->IsCompleted());
  // This turn takes the third drum from 1 to 2, one short of its 3, so it reports nothing and the
  // row stays closed until the next turn.
  Turn(*row, 2);
  EXPECT_FALSE(row->IsCompleted());
  Turn(*row, 2);
  EXPECT_TRUE(row->IsCompleted()) << "the middle drum was right from the start";
  EXPECT_EQ(host.completedModules, std::vector<std::string>{"cylinder_locks"});
  // Interact returns at once on a completed row, so the drum keeps its 1.
  Turn(*row, 1);
  EXPECT_EQ(Numbers(*row), (std::vector<int>{2, 1, 3})) << "a solved row ignores taps";
}

// Each drum tells its own row only, and a solved row never reports again.
TEST_F(CylinderLocksTest, OnlyADrumsOwnRowChecksIt) {
  CylinderLocks* a = Row("211", -0.6F);
  // The row stays unsolved although its drums are all right, because the check runs when a turn
  // ends on a digit and nothing here has turned yet.
  CylinderLocks* b = Row("111", 0.6F);  // every drum starts on its digit
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  Turn(*a, 0);
  EXPECT_TRUE(a->IsCompleted());
  EXPECT_FALSE(b->IsCompleted()) << "a drum of the other row does not open this one";
  EXPECT_EQ(host.completedModules, std::vector<std::string>{"cylinder_locks"});

  // Row b: a full round of its first drum checks it.
  for (int tap = 0; tap < 9; ++tap) Turn(*b, 0);
  // The drum runs from 1 through 9 and back to 1, so just the ninth turn ends on its digit and
  // sets off the check.
  EXPECT_TRUE(b->IsCompleted());
  EXPECT_EQ(host.completedModules.size(), 2U) << "row a, already solved, did not report again";
}

TEST_F(CylinderLocksTest, ATurnEndingAfterTheTimeRanOutStillReports) {
  CylinderLocks* row = Row("112");
  ASSERT_NE(row, nullptr);
  TapOn(*row->Drums()[2]->Knob());
  host.state = GameState::ExtraEventTimeOut;  // the time runs out mid-turn
  // The tween runs on with the world's frames whatever the host's state is, and the row's
  // OnPassCorrect looks at its drums without asking whether the module is active.
  world.TickFrames(20);
  EXPECT_FALSE(row->moduleActive) << "outside Play the row takes no taps";
  EXPECT_TRUE(row->IsCompleted());
  EXPECT_EQ(host.completedModules, std::vector<std::string>{"cylinder_locks"})
      << "the controller hears it and judges it once Play resumes";
}

TEST_F(CylinderLocksTest, ItsOwnCodeIsPrintedAndItsHintTurnsEachDrumToItsDigit) {
  // The seed makes the drawn code the same on each run. The test still compares against the
  // printed text, so a change in the generator would not break it.
  world.random().Seed(7);
  CylinderLocks* row = Row();
  ASSERT_NE(row, nullptr);
  const std::string printed = row->_passwordText->text;
  ASSERT_EQ(printed.size(), 3U);
  EXPECT_EQ(printed, row->Password());
  engine::Json view = row->GetVisibleState();
  EXPECT_EQ(view["clue"], printed);
  EXPECT_EQ(view["drums"], engine::Json::parse(R"([{"number":1,"turning":false},{"number":1,"turning":false},
                                                  {"number":1,"turning":false}])"));
  EXPECT_FALSE(view.contains("code"));

  Follow(row->GetSolveHint());
  EXPECT_TRUE(row->IsCompleted()) << printed;
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(row->Drums()[i]->CurrentNumber(), printed[i] - '0');
  // A completed row has nothing left to tap, so its hint is empty instead of asking for another
  // full round.
  EXPECT_TRUE(row->GetSolveHint().steps.empty());
}

TEST_F(CylinderLocksTest, ItWaitsForAProviderToShowItsCode) {
  CylinderLocks* row = Row("331", 0.0F, /*ready=*/false);
  ASSERT_NE(row, nullptr);
  SolveHint hint = row->GetSolveHint();
  ASSERT_EQ(hint.steps.size(), 1U);
  EXPECT_EQ(hint.steps[0].verb, SolveVerb::Wait);
  auto* provider = row->m_passwordProvider->GetComponent<testing::TestPasswordProvider>();
  // Flipped without a tick or a restart: the row asks the provider on each call, so the next state
  // and hint already contain the code.
  provider->ready = true;
  EXPECT_EQ(row->GetVisibleState()["code"], "331");
  hint = row->GetSolveHint();
  EXPECT_EQ(hint.steps.size(), 4U) << "two steps for each of the first drums";
  Follow(hint);
  EXPECT_TRUE(row->IsCompleted());
}

TEST_F(CylinderLocksTest, ACodeTooShortOrOutOfRangeIsReportedAndNeverReadPast) {
  struct Case {
    const char* code;
    const char* message;
  };
  // The first code leaves the third drum without a digit, which gives it -1. The second has a 0,
  // below the lowest number, so its middle drum can never be right.
  const Case cases[] = {{"21", "fewer digits than its 3 drums"}, {"201", "outside the drums' numbers 1–9"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Created before the row so that it catches the error logged by Start, and anew for each case
    // so that the counts begin at 0.
    engine::testing::LogCapture log;
    CylinderLocks* row = Row(c.code);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(log.Count(c.message), 1) << row->CodeProblem();
    EXPECT_EQ(log.Count(row->object().Path()), 1) << "the error names the module";
    // A full round takes the third drum past each number. With "201" it even ends on its own digit
    // 1, and the row must stay closed because of the others.
    for (int tap = 0; tap < 9; ++tap) Turn(*row, 2);
    EXPECT_FALSE(row->IsCompleted());
    // The next case places its row at the same spot, so this one has to go or it could catch the
    // taps.
    world.Destroy(&row->object());
  }
}

}  // namespace
}  // namespace game
