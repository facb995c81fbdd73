/*
 * Plays the keypad through simulated mouse taps and checks its display, input, hints, visible
 * state and the calls reaching a fake host. Each test places the keypad from content with its own,
 * a fixed or an unusable code, then types by key position. Tests with a provider attach it after
 * the keypad is placed, which works because the keypad looks it up at each use. Flipping the
 * provider's flags between checks then moves the same keypad from its printed code to the provided
 * one.
 */
#include "game/modules/codes/keypad_script.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/testing/log_capture.h"
#include "game/modules/codes/test_password_provider.h"

namespace game {

DEFUSE_COMPONENT_TYPE_NAMED(testing::TestPasswordProvider, "TestPasswordProvider")

namespace {

/// The keypad prefab of the game's content in front of the camera; taps are mouse taps.
class KeypadScriptTest : public testing::CodeModuleScene {
 protected:
  // An empty `code` keeps what the keypad drew or loaded. Otherwise the code and the clue are set
  // together, since the hint reads the clue while the check reads `m_password`.
  KeypadScript* Keypad(const std::string& code = "") {
    KeypadScript* k = Place<KeypadScript>("modules/codes/keypad");
    if (k && !code.empty()) {
      k->m_password = code;
      k->clueText->text = code;
    }
    world.TickFrames(1);  // the module starts: the level is in Play
    return k;
  }
  // Digit d is key d - 1, so '3' taps keypadButtons[2]. The digits must have a key: there is no
  // range check here.
  void Type(KeypadScript& k, const std::string& digits) {
    for (const char c : digits) TapOn(*k.keypadButtons[static_cast<size_t>(c - '1')]);
  }
  static std::string Display(const KeypadScript& k) { return k.displayText->text; }
};

TEST_F(KeypadScriptTest, TypingThePrintedClueOpensItAndAWrongCodeOnlySaysFail) {
  KeypadScript* k = Keypad();
  ASSERT_NE(k, nullptr);
  const std::string code = k->clueText->text;
  ASSERT_EQ(code, k->m_password) << "the clue prints the keypad's own code";
  ASSERT_EQ(code.size(), 4U);
  for (const char c : code) EXPECT_TRUE(c >= '1' && c <= '4') << code;

  // The code is random, so the wrong one is chosen to differ from it: "1111", or "2222" when the
  // draw happens to be "1111".
  const std::string wrong = code == "1111" ? "2222" : "1111";
  Type(*k, wrong.substr(0, 3));
  EXPECT_EQ(Display(*k), wrong.substr(0, 3));
  // The fourth digit fills the input and sets off the check without the confirm key.
  Type(*k, wrong.substr(3));
  EXPECT_EQ(Display(*k), "FAIL");
  EXPECT_TRUE(k->input.empty()) << "a wrong full input starts over";
  EXPECT_TRUE(host.failedModules.empty()) << "and costs nothing";
  EXPECT_FALSE(k->IsCompleted());

  Type(*k, code);
  EXPECT_EQ(Display(*k), "OK");
  EXPECT_TRUE(k->IsCompleted());
  EXPECT_EQ(host.completedModules, std::vector<std::string>{"keypad"});
  // Eight taps, four wrong digits and four right ones, each play one sound, the failing and the
  // opening tap included.
  EXPECT_EQ(host.sounds, std::vector<std::string>(8, "keypad"));
}

TEST_F(KeypadScriptTest, ConfirmChecksWhatWasTypedAndClearEmptiesIt) {
  KeypadScript* k = Keypad("1234");
  ASSERT_NE(k, nullptr);
  Type(*k, "12");
  // Two digits of four are too few for the automatic check, so this FAIL comes from the confirm
  // branch, which keeps the digits and reports a failure to the host.
  TapOn(*k->confirmButton);
  EXPECT_EQ(Display(*k), "FAIL");
  EXPECT_EQ(k->input, "12") << "the digits stay";
  EXPECT_EQ(host.failedModules.size(), 1U);
  world.TickFrames(1);  // a failed module works again from the next frame on
  TapOn(*k->clearButton);
  EXPECT_EQ(Display(*k), "");
  EXPECT_TRUE(k->input.empty());
  Type(*k, "123");
  Type(*k, "4");
  EXPECT_TRUE(k->IsCompleted());
}

TEST_F(KeypadScriptTest, AKeyShowsItsPressedLookForAMoment) {
  KeypadScript* k = Keypad();
  ASSERT_NE(k, nullptr);
  engine::Object& key = *k->keypadButtons[2];
  // A tap runs two frames, about 0.03 s at 60 frames a second, so the key is still within its
  // default 0.1 s of pressed look. The eight further frames below add about 0.13 s and outlast it.
  TapOn(key);
  EXPECT_FALSE(key.GetChild(0)->activeSelf());
  EXPECT_TRUE(key.GetChild(1)->activeSelf());
  world.TickFrames(8);
  EXPECT_TRUE(key.GetChild(0)->activeSelf());
  EXPECT_FALSE(key.GetChild(1)->activeSelf());
}

// The keypad waits for as many digits as the code it compares has (not always 4, nor the
// provider's length while the provider has not shown its code).
TEST_F(KeypadScriptTest, ItTakesAsManyDigitsAsTheCodeItCompares) {
  struct Case {
    const char* name;
    const char* own;
    const char* provided;  // "" for none
    bool ready;
    const char* typed;
    bool opens;
  };
  // In the last case the provider's three digits set the length, so "432" is already full at its
  // third key and fails against "312", although it begins the printed "4321" differently ordered
  // codes aside.
  const Case cases[] = {
      {"an own code of two digits", "21", "", false, "21", true},
      {"an own code of six digits", "132413", "", false, "132413", true},
      {"a 3-digit provider not ready yet: the printed code", "4321", "312", false, "4321", true},
      {"a 3-digit provider that has shown its code", "4321", "312", true, "312", true},
      {"once it shows, the printed code no longer opens it", "4321", "312", true, "432", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeypadScript* k = Keypad(c.own);
    ASSERT_NE(k, nullptr);
    if (*c.provided) k->m_passwordProvider.Reset(&Provider(c.provided, c.ready)->object());
    host.completedModules.clear();
    Type(*k, c.typed);
    EXPECT_EQ(k->IsCompleted(), c.opens);
    EXPECT_EQ(Display(*k), c.opens ? "OK" : "FAIL");
    // Place puts every keypad at the same spot, so the old one is removed and a frame run before
    // the next case; otherwise it could take the taps.
    world.Destroy(&k->object());
    world.TickFrames(1);
  }
}

TEST_F(KeypadScriptTest, ItsCodeComesFromTheGamesSeededGenerator) {
  std::set<std::string> codes;
  std::vector<std::string> first;
  for (int run = 0; run < 2; ++run) {
    std::vector<std::string> drawn;
    // Seeding again at the start of each run makes the second run draw the same four codes in the
    // same order.
    world.random().Seed(42);
    for (int i = 0; i < 4; ++i) {
      KeypadScript* k = Keypad();
      ASSERT_NE(k, nullptr);
      drawn.push_back(k->m_password);
      codes.insert(k->m_password);
      world.Destroy(&k->object());
    }
    if (run == 0) first = drawn;
    EXPECT_EQ(drawn, first) << "the same seed replays the same codes";
  }
  // Guards against a generator that repeats one code, which would pass the comparison above
  // without proving anything.
  EXPECT_GT(codes.size(), 1U);
}

TEST_F(KeypadScriptTest, ItsViewAndHintShowOnlyWhatIsPrinted) {
  KeypadScript* k = Keypad("3142");
  ASSERT_NE(k, nullptr);
  testing::TestPasswordProvider* provider = Provider("213", false);
  k->m_passwordProvider.Reset(&provider->object());
  // Leaves a begun input behind, which is why both hints below must start with the clear key.
  Type(*k, "31");
  engine::Json view = k->GetVisibleState();
  EXPECT_EQ(view["keys"], engine::Json::parse(R"(["1","2","3","4"])"));
  EXPECT_EQ(view["display"], "31");
  EXPECT_EQ(view["clue"], "3142");
  EXPECT_FALSE(view.contains("code")) << "the provider's code is not shown yet";

  SolveHint hint = k->GetSolveHint();
  ASSERT_EQ(hint.steps.size(), 6U) << "clear, the four digits of the clue, confirm";
  EXPECT_EQ(hint.steps[0].target, k->clearButton->Path());
  // The clue "3142" starts with 3, typed by key index 2; once the provider shows "213", the first
  // digit is 2 and the index 1.
  EXPECT_EQ(hint.steps[1].target, k->keypadButtons[2]->Path());
  EXPECT_EQ(hint.steps[5].target, k->confirmButton->Path());

  provider->ready = true;
  view = k->GetVisibleState();
  EXPECT_EQ(view["code"], "213");
  hint = k->GetSolveHint();
  ASSERT_EQ(hint.steps.size(), 5U) << "clear, the provider's three digits, confirm";
  EXPECT_EQ(hint.steps[1].target, k->keypadButtons[1]->Path());
  // The provider's third digit already opens the keypad, so the hint's last step, confirm, falls
  // on a completed module.
  Follow(hint);
  EXPECT_TRUE(k->IsCompleted());
  EXPECT_EQ(host.completedModules.size(), 1U) << "the confirm after the opening tap changes nothing";
  EXPECT_TRUE(k->GetSolveHint().steps.empty());
}

// A keypad fed by a provider may print no clue: its hint waits until the provider's whole
// code can be read, and only then types it.
TEST_F(KeypadScriptTest, WithoutAPrintedClueItsHintWaitsForTheWholeCode) {
  KeypadScript* k = Keypad("3142");
  ASSERT_NE(k, nullptr);
  // Switches off the clue's parent, not the clue itself, so this passes only if ShownClue also
  // looks at the objects above the clue.
  k->clueText->object().parent()->SetActive(false);
  testing::TestPasswordProvider* provider = Provider("213", false);
  k->m_passwordProvider.Reset(&provider->object());
  const auto onlyWaits = [&] {
    const SolveHint hint = k->GetSolveHint();
    return hint.steps.size() == 1U && hint.steps[0].verb == SolveVerb::Wait;
  };
  EXPECT_EQ(k->GetVisibleState()["clue"], "") << "nothing printed to read";
  EXPECT_TRUE(onlyWaits()) << "not ready";
  provider->ready = true;
  provider->partlyHidden = true;
  // The keypad already compares "213" at this point, but a player could not read it all, so the
  // hint still has to wait.
  EXPECT_TRUE(onlyWaits()) << "ready, but part of it still hidden";
  EXPECT_FALSE(k->GetVisibleState().contains("code"));
  provider->partlyHidden = false;
  EXPECT_EQ(k->GetVisibleState()["code"], "213");
  Follow(k->GetSolveHint());
  EXPECT_TRUE(k->IsCompleted());
}

TEST_F(KeypadScriptTest, LoadedWithACodeNoKeyTypesItIsNamedAndNeverTyped) {
  engine::Object* prefab = content.LoadTemplate("modules/codes/keypad");
  ASSERT_NE(prefab, nullptr);
  // Set on the template before the keypad is created, so that Awake meets the code and checks it.
  // The log capture must likewise exist before Keypad() runs.
  prefab->GetComponent<KeypadScript>()->m_password = "1295";  // as content might print it
  engine::testing::LogCapture log;
  KeypadScript* k = Keypad();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(log.Count("[KeypadScript] keypad: its code \"1295\" has the digit '9', which none of its keys (1 to 4) "
                      "types"),
            1);
  EXPECT_EQ(k->clueText->text, "1295") << "printed as it is, not changed";
  EXPECT_TRUE(k->GetSolveHint().steps.empty()) << "no hint types a key that is not there";
  // Each of these digits has a key, so only the length, five against four keys, can be the problem
  // reported.
  k->m_password = "12341";
  EXPECT_NE(k->CodeProblem().find("longer than its 4 keys"), std::string::npos) << k->CodeProblem();
}

}  // namespace
}  // namespace game
