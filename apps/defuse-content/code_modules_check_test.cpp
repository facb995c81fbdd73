// The code modules' checks: on modules of the shipped prefabs set up wrong, and through the
// tool on a bomb file, where each problem is named by file and JSON path.
#include "apps/defuse-content/code_modules_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "apps/defuse-content/tool_run.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/testing/temp_dir.h"
#include "game/modules/base/i_password_provider.h"
#include "game/modules/codes/cylinder_locks.h"
#include "game/modules/codes/keypad_script.h"
#include "game/modules/slots/slot_machine.h"

namespace game {

/// A code provider of a fixed code, standing in for the slot machine.
class ValidatorTestCodeProvider : public engine::Component, public IPasswordProvider {
  DEFUSE_COMPONENT(ValidatorTestCodeProvider)

 public:
  // ProviderOf fills this after adding the component; Password and PasswordLength read it at each
  // call, so they follow later changes.
  std::string code;
  // Hands each field to the visitor `t` as a name and a member pointer, so a new field needs its
  // own line here.
  template <typename T>
  static void DescribeFields(T& t) {
    t("code", &ValidatorTestCodeProvider::code);
  }
  // Ready from the start, so the code counts as settled. Possible() is not overridden: the checks
  // see what the interface derives from these three answers.
  [[nodiscard]] bool IsPasswordReady() const override { return true; }
  [[nodiscard]] std::string Password() const override { return code; }
  [[nodiscard]] int PasswordLength() const override { return static_cast<int>(code.size()); }
};
DEFUSE_COMPONENT_TYPE(ValidatorTestCodeProvider)

namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Each test gets its own world and content library, so edits to modules do not reach another test.
// Make and ProviderOf build the objects, and Check runs CheckCodeModules on them directly, without
// the tool.
class CodeModulesCheckTest : public ::testing::Test {
 protected:
  template <typename M>
  M* Make(const std::string& prefab, const std::string& name) {
    engine::Object* o = content.Instantiate(prefab);
    EXPECT_NE(o, nullptr);
    // The name appears twice in an expected line: in the message and in the pointer that Check
    // builds from it.
    o->name = name;
    return o ? o->GetComponent<M>() : nullptr;
  }
  engine::Object* ProviderOf(const std::string& code) {
    // The messages quote the provider's object name, so the expected texts depend on this one.
    engine::Object* o = world.CreateObject("slot_machine");
    o->AddComponent<ValidatorTestCodeProvider>()->code = code;
    return o;
  }
  // Runs the checks on the given modules and returns one "pointer: message" line per report, in
  // the order reported, so a test can compare the count and the order too.
  std::vector<std::string> Check(const std::vector<ModuleClass*>& modules) {
    std::vector<ModuleLooksCheck::Module> list;
    for (ModuleClass* m : modules) {
      // The pointer is made up from the object's name; no bomb file lies behind it in these tests.
      list.push_back({&m->object(), m, m->moduleType, m->GetLooks(), "/children/" + m->object().name});
    }
    std::vector<std::string> lines;
    CheckCodeModules(
        list, [&](const std::string& pointer, std::string message) { lines.push_back(pointer + ": " + message); });
    return lines;
  }

  // Must stay declared before `content`, which takes it by reference: members are built in this
  // order and destroyed in reverse.
  engine::World world;
  engine::ContentLibrary content{world, DEFUSE_CONTENT_DIR};
};

// The baseline for the tests below: the unedited prefabs give no report, so a message there stems
// from the test's own change.
TEST_F(CodeModulesCheckTest, TheShippedPrefabsPass) {
  EXPECT_THAT(Check({Make<KeypadScript>("modules/codes/keypad", "keypad"),
                     Make<CylinderLocks>("modules/codes/cylinder_locks", "locks")}),
              IsEmpty());
}

TEST_F(CodeModulesCheckTest, AKeypadCodeTheKeysCannotTypeIsNamed) {
  struct Case {
    const char* name;
    // A std::function rather than a plain function pointer, because the provider cases capture
    // `this` to create objects in the fixture's world.
    std::function<void(KeypadScript&)> edit;
    const char* message;
  };
  // Each edit breaks one rule for a keypad of 4 keys. "12341" is too long though each digit has a
  // key; "1251" has the right length but a 5.
  const Case cases[] = {
      {"longer than the keys", [](KeypadScript& k) { k.m_password = "12341"; },
       "/children/keypad: keypad \"keypad\": its code \"12341\" is longer than its 4 keys"},
      {"a digit no key types", [](KeypadScript& k) { k.m_password = "1251"; },
       "/children/keypad: keypad \"keypad\": its code \"1251\" has the digit '5', which none of its keys (1 to 4) "
       "types"},
      {"drawn from more digits than keys", [](KeypadScript& k) { k.m_RandoMaxNumber = 6; },
       "/children/keypad: keypad \"keypad\" draws codes of 6 digits from 1 to 6, but it has 4 keys"},
      {"a provider's digit no key types", [this](KeypadScript& k) { k.m_passwordProvider.Reset(ProviderOf("3171")); },
       "/children/keypad: keypad \"keypad\" takes the code \"3171\" from \"slot_machine\", but none of its keys (1 to "
       "4) "
       "types '7'"},
      {"a provider that provides nothing",
       [this](KeypadScript& k) { k.m_passwordProvider.Reset(world.CreateObject("lamp")); },
       "/children/keypad: module \"keypad\" takes its code from \"lamp\", which provides none (no component of it is a "
       "code provider)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new keypad per case, so one case's edit cannot carry over into the next.
    KeypadScript* k = Make<KeypadScript>("modules/codes/keypad", "keypad");
    ASSERT_NE(k, nullptr);
    c.edit(*k);
    // ElementsAre with a single text also fails on a second report, so each fault must be named
    // exactly once.
    EXPECT_THAT(Check({k}), ElementsAre(c.message));
  }
}

TEST_F(CodeModulesCheckTest, DrumsNotFromOneOrAProviderShortOrOutOfRangeAreNamed) {
  struct Case {
    const char* name;
    NumberBounds bounds;
    const char* provided;  // "" for none
    const char* message;
  };
  // The row has 3 drums. "12" has good digits but is one short; "136" is long enough, but its 6 is
  // past the upper bound of 5. The case counting from 0 has no provider, so the bounds alone are
  // judged.
  const Case cases[] = {
      {"counting from 0",
       {0, 9},
       "",
       "/children/locks: lock row \"locks\" has the numbers 0 to 9: drums count from 1 to a digit (1 to 9), as codes "
       "are "
       "drawn"},
      {"fewer digits than drums",
       {1, 9},
       "12",
       "/children/locks: lock row \"locks\" has 3 drums, but the code \"12\" from \"slot_machine\" has 2 digits"},
      {"a digit off the drums",
       {1, 5},
       "136",
       "/children/locks: lock row \"locks\": digit 3 of the code \"136\" from \"slot_machine\" is not on its drums (1 "
       "to "
       "5)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CylinderLocks* row = Make<CylinderLocks>("modules/codes/cylinder_locks", "locks");
    ASSERT_NE(row, nullptr);
    row->_numberBounds = c.bounds;
    // The reference is replaced only when the case supplies digits; otherwise it stays as the
    // prefab has it.
    if (*c.provided) row->m_passwordProvider.Reset(ProviderOf(c.provided));
    EXPECT_THAT(Check({row}), ElementsAre(c.message));
  }
}

// A slot machine draws its code when the bomb is made: what it feeds is checked against every
// code it can draw, from its reels and number range.
TEST_F(CodeModulesCheckTest, ASlotMachineIsCheckedForEveryCodeItCanDraw) {
  SlotMachine* machine = Make<SlotMachine>("modules/slots/slot_machine", "slot_machine");
  KeypadScript* keypad = Make<KeypadScript>("modules/codes/keypad", "keypad");
  CylinderLocks* row = Make<CylinderLocks>("modules/codes/cylinder_locks", "locks");
  ASSERT_TRUE(machine && keypad && row);
  // Three reels draw three digits, enough for the row's three drums, so no message about length
  // mixes with those about range.
  ASSERT_EQ(machine->m_rolls.size(), 3U);
  keypad->m_passwordProvider.Reset(&machine->object());
  row->m_passwordProvider.Reset(&machine->object());
  // The unedited range is 1 to 9: too wide for 4 keys, but a fit for drums that run from 1 to 9,
  // so only the keypad is named.
  EXPECT_THAT(Check({keypad, row}),
              ElementsAre("/children/keypad: keypad \"keypad\" takes codes of 3 digits from 1 to 9 from "
                          "\"slot_machine\", but none of its keys (1 to 4) types '9'"));
  // With 1 to 4 the highest digit is also the last key, so both modules accept what the machine
  // can draw.
  machine->m_numberBounds = {1, 4};
  EXPECT_THAT(Check({keypad, row}), IsEmpty());
  // Now the low end fails: 0 is below the drums' 1, even though a particular draw might not
  // contain it.
  machine->m_numberBounds = {0, 4};
  EXPECT_THAT(Check({row}), ElementsAre("/children/locks: lock row \"locks\": codes of 3 digits from 0 to 4 from "
                                        "\"slot_machine\" may hold digits off its drums (1 to 9)"));
}

// Through the tool (as the game links it): two keypads of one bomb with the same card, named by file and path.
TEST(CodeModulesValidate, TwoKeypadsTheirCardsCannotTellApartAreReportedAtTheirFile) {
  // The content is copied first because the test rewrites a bomb file, which must not touch the
  // shipped one.
  engine::testing::TempDir temp{"defuse_validate_codes"};
  fs::copy(DEFUSE_CONTENT_DIR, temp.path(), fs::copy_options::recursive);
  const fs::path bomb = temp.path() / "bombs/general/bomb_205.json";
  std::stringstream text;
  text << std::ifstream(bomb).rdbuf();
  std::string edited = text.str();
  const std::string labelB = R"({"label": "B"})";
  const size_t at = edited.find(labelB);
  // If the bomb file is ever reworded, the test stops here instead of validating content it did
  // not change.
  ASSERT_NE(at, std::string::npos);
  edited.replace(at, labelB.size(), R"({"label": "A"})");
  // The temporary stream is closed at the end of this statement, so the edit is on disk before the
  // tool reads it.
  std::ofstream(bomb) << edited;

  const testing::ToolRun run = testing::RunTool("validate --content " + temp.path().string());
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.lines, Contains("bombs/general/bomb_205.json: /children/0/children/1: modules \"keypad_a\" and "
                                  "\"keypad_b\" are both Keypad and their cards read alike (\"A\"): a card cannot "
                                  "tell which one it asks for (give them different colours, labels or texts)"))
      << ::testing::PrintToString(run.lines);
  // The edit must cause a single report: a second problem anywhere in the content would add a
  // line.
  EXPECT_EQ(run.lines.size(), 2U) << "that problem and the count";
}

}  // namespace
}  // namespace game
