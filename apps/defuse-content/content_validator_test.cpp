#include "apps/defuse-content/content_validator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "apps/defuse-content/tool_run.h"
#include "engine/core/component.h"
#include "engine/testing/temp_dir.h"
#include "game/modules/base/i_content_check.h"
#include "game/modules/base/i_password_provider.h"
#include "game/modules/base/module_class.h"
#include "game/modules/base/module_type.h"

namespace game {

/// A module whose kind is written in content.
class ValidatorTestModule : public ModuleClass {
  DEFUSE_COMPONENT(ValidatorTestModule)

 public:
  // Content can write just the fields named here; a key that is not described is a load error,
  // which the UnknownField case relies on with "colour".
  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
  }
};
DEFUSE_COMPONENT_TYPE(ValidatorTestModule)

/// A module whose class fixes its kind, as the real module classes do: content that uses
/// it never writes moduleType. It shows a colour, by default a named white.
class ValidatorTestWire : public ModuleClass {
  DEFUSE_COMPONENT(ValidatorTestWire)

 public:
  // The colour and its name are separate fields, so a case can change one without the other.
  // ColouredModuleThatNamesNoColour sets a yellow and empties the name to get its problem line.
  engine::Color color = engine::Color::White();
  std::string colorName = "WHITE";

  // The kind is set on construction, before any field is read from content, so an override may
  // still replace it: KindSetByAnOverrideOnABomb turns this wire into a Clock.
  ValidatorTestWire() { moduleType = ModuleType::Wire; }
  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
    // These strings are the JSON keys used in the overrides of the bombs below, so renaming one
    // breaks those cases with unknown field errors.
    t("color", &ValidatorTestWire::color)("colorName", &ValidatorTestWire::colorName);
  }
  // Starts from the base looks and replaces just the two colour values, so whatever the base class
  // fills in, such as a label, is kept. The contrast and colour-blindness cases depend on these
  // values reaching the validator.
  [[nodiscard]] ModuleLooks GetLooks() const override {
    ModuleLooks looks = ModuleClass::GetLooks();
    looks.color = color;
    looks.colorName = colorName;
    return looks;
  }
};
DEFUSE_COMPONENT_TYPE(ValidatorTestWire)

/// A module that learns its kind only when it wakes, as several real module classes do.
class ValidatorTestAwakeKeypad : public ModuleClass {
  DEFUSE_COMPONENT(ValidatorTestAwakeKeypad)

 public:
  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
  }
  // The kind appears only here, so a check that read the module before waking it would find no
  // Keypad. The KindPickedWhenTheModuleWakesWithoutCard case proves that such a kind is still
  // found, and is reported at the component because no moduleType key exists to point at.
  void Awake() override {
    ModuleClass::Awake();
    moduleType = ModuleType::Keypad;
  }
};
DEFUSE_COMPONENT_TYPE(ValidatorTestAwakeKeypad)

/// Stands in for the instruction panel's card variant, which this test does not link.
class ValidatorTestStepItem : public engine::Component {
  DEFUSE_COMPONENT(ValidatorTestStepItem)

 public:
  // Starts as None, so a variant must write its kind in content to match a module. The clean step
  // card writes it once as a name and once as the number 4, which must match Wire.
  ModuleType moduleType = ModuleType::None;
  std::string captionText;
  template <typename T>
  static void DescribeFields(T& t) {
    t("moduleType", &ValidatorTestStepItem::moduleType)("captionText", &ValidatorTestStepItem::captionText);
  }
};
// Registers the class under the type name that content writes. With its C++ name instead, the card
// files in these tests would fail to load as unknown components.
DEFUSE_COMPONENT_TYPE_NAMED(ValidatorTestStepItem, "InstructionStepItem")

/// A button that checks its own content (IContentCheck): it is broken when told so.
class ValidatorTestSelfCheck : public ModuleClass, public IContentCheck {
  DEFUSE_COMPONENT(ValidatorTestSelfCheck)

 public:
  // Serves as both switch and message: empty means the module is fine, any other text is returned
  // as its one problem.
  std::string broken;
  // Uses the Button kind because the clean step card has a variant for it, so the module's own
  // problem is the one line reported.
  ValidatorTestSelfCheck() { moduleType = ModuleType::Button; }
  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
    t("broken", &ValidatorTestSelfCheck::broken);
  }
  // Returns the bare message. The validator adds the file, the pointer and the module's name in
  // front, so "no close-up pose" on module a is printed as "a: no close-up pose".
  std::vector<std::string> ContentProblems() override {
    return broken.empty() ? std::vector<std::string>{} : std::vector<std::string>{broken};
  }
};
DEFUSE_COMPONENT_TYPE(ValidatorTestSelfCheck)

/// A code provider (the slot machine's part) and a code module that names one.
class ValidatorTestProvider : public engine::Component, public IPasswordProvider {
  DEFUSE_COMPONENT(ValidatorTestProvider)

 public:
  // There are no fields to write in content, but the function must exist for the type to be
  // described like the others.
  template <typename T>
  static void DescribeFields(T& /*t*/) {}
  // The three answers agree with each other: the code is ready at once and "123" has the stated
  // length of 3.
  [[nodiscard]] bool IsPasswordReady() const override { return true; }
  [[nodiscard]] std::string Password() const override { return "123"; }
  [[nodiscard]] int PasswordLength() const override { return 3; }
};
DEFUSE_COMPONENT_TYPE(ValidatorTestProvider)

class ValidatorTestCodeModule : public engine::Component {
  DEFUSE_COMPONENT(ValidatorTestCodeModule)

 public:
  // Typed as a plain object reference, so a reference to something that provides no code still
  // loads. That leaves the mistake for the validator to find, as ProviderIsNoProvider expects.
  engine::Ref<engine::Object> m_passwordProvider;
  template <typename T>
  static void DescribeFields(T& t) {
    t("m_passwordProvider", &ValidatorTestCodeModule::m_passwordProvider);
  }
};
DEFUSE_COMPONENT_TYPE(ValidatorTestCodeModule)

namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::Field;
using ::testing::HasSubstr;
using testing::RunTool;
using testing::ToolRun;

/// A small content tree with no problem: two module prefabs (one kind written, one fixed
/// by its class and matched by number on the card), a card file, an ordinary and a gift
/// bomb, the level list and the catalogue.
const std::map<std::string, std::string>& CleanContent() {
  // Built on first use and then shared, so tests must not depend on changing it. It holds seven
  // files, two bombs and one level entry, and the counts in the first test must change along with
  // it.
  static const std::map<std::string, std::string> files = {
      {"modules/button.json", R"({"components": [{"type": "ValidatorTestModule", "moduleType": "Button"}]})"},
      {"modules/wire.json", R"({"components": [{"type": "ValidatorTestWire"}]})"},
      {"ui/instructions/step_card.json", R"({"children": [
          {"name": "button", "components": [{"type": "InstructionStepItem", "moduleType": "Button"}]},
          {"name": "wire", "components": [{"type": "InstructionStepItem", "moduleType": 4}]}]})"},
      {"bombs/general/bomb_1.json", R"({
          "components": [{"type": "BombInfo", "modulesToSolve": 1, "modules": ["#a", "#b"], "mandatoryModulesID": [1]}],
          "children": [{"name": "a", "prefab": "modules/button"}, {"name": "b", "prefab": "modules/wire"}]})"},
      {"bombs/gifts/bomb_gift_1001.json", R"({
          "components": [{"type": "BombInfo", "modules": ["#a"]}],
          "children": [{"name": "a", "prefab": "modules/button"}]})"},
      {"config/levels_config.json",
       R"({"$asset": "LevelsConfig", "levels": [{"level_number": 1, "sub_levels": [1, 1001]}]})"},
      {"config/levels.json", R"({"$asset": "Levels", "GeneralLevels": [{"m_id": 1}], "GiftLevels": [{"m_id": 1001}]})"},
  };
  return files;
}

/// Files replaced (or, with an empty text, removed) from the clean content.
using Edits = std::vector<std::pair<std::string, std::string>>;

// Gives each test its own folder and validator, since the framework builds a new fixture object
// per test. Nothing is written until the test asks for it, which lets a test start from an empty
// folder.
class ContentValidatorTest : public ::testing::Test {
 protected:
  // Creates the parent folders first, because opening a file stream does not create them. An
  // existing file is overwritten, and the unnamed stream closes at the end of the statement, so
  // the text is on disk before the validator reads it.
  void Write(const std::string& relative, const std::string& text) const {
    const fs::path full = dir / relative;
    fs::create_directories(full.parent_path());
    std::ofstream(full) << text;
  }

  // Writes the whole clean tree and then applies the edits, in that order, so an edit wins over
  // the clean file of the same path. A second call restores the clean files, but leaves any extra
  // file that an earlier call added.
  void WriteContent(const Edits& edits) const {
    for (const auto& [file, text] : CleanContent()) Write(file, text);
    for (const auto& [file, text] : edits) {
      // An empty text stands for removal, so an edit cannot create an empty file. CardFileMissing
      // and LevelListMissing use this.
      if (text.empty()) {
        fs::remove(dir / file);
      } else {
        Write(file, text);
      }
    }
  }

  std::vector<engine::ContentError> Validate() { return validator.Run(); }

  // Runs the validator anew and turns each problem into its printed form, "file: pointer:
  // message". Each call is a full run, so tests that look at the lines more than once keep the
  // result.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (const auto& e : Validate()) lines.push_back(e.ToString());
    return lines;
  }

  // The order of these three members matters: they are initialised from top to bottom, so the
  // folder must exist before its path is copied, and the path before the validator takes it. They
  // are destroyed in reverse, which leaves the folder until last.
  engine::testing::TempDir temp{"defuse_validate"};
  fs::path dir = temp.path();
  ContentValidator validator{dir};
};

TEST_F(ContentValidatorTest, CleanContentHasNoProblemAndIsCounted) {
  WriteContent({});
  // This call also performs the run that fills the summary; read before it, the counts would still
  // be zero.
  EXPECT_THAT(Lines(), ::testing::IsEmpty());
  const ContentValidator::Summary& s = validator.summary();
  // The seven files are two module prefabs, the step card, two bombs and two config files.
  EXPECT_EQ(s.files, 7U);
  EXPECT_EQ(s.bombs, 2U);
  // Button and Wire. The button is used on both bombs but counts once, so this counts kinds and
  // not modules.
  EXPECT_EQ(s.moduleKinds, 2U);
  EXPECT_EQ(s.cardVariants, 2U);
  // Counts entries of the level list, not bombs: the single level names the two bombs 1 and 1001.
  EXPECT_EQ(s.levels, 1U);
  // The wording does not adapt to a count of one, hence "1 levels".
  EXPECT_EQ(validator.SummaryLine(), "content OK: 7 files, 2 bombs, 2 module kinds with 2 card variants, 1 levels");
}

// ---- the checks of the game's own rules: each broken thing gives exactly one line --------

struct RuleCase {
  // Becomes part of the test's name, so it must be unique in its table and hold only letters and
  // digits, as GoogleTest asks of parameter names.
  const char* name;
  Edits edits;
  std::string line;
};

// Takes the file helpers from the fixture and one table row from GetParam(), so a new rule needs
// just a new row.
class ContentRuleTest : public ContentValidatorTest, public ::testing::WithParamInterface<RuleCase> {};

// The ending of the line when the content has no card file beside the prefabs. As soon as one
// exists the message names both places, so a case that adds a card file cannot use this text.
const char* const kNoCard =
    "has no instruction card variant (no InstructionStepItem with this moduleType in "
    "ui/instructions/step_card.json)";

// Holds the children of the bomb, not its head: a button named a and a wire named b, which the
// "#a" and "#b" references in the cases resolve to.
const char* const kBombHeader =
    R"("children": [{"name": "a", "prefab": "modules/button"}, {"name": "b", "prefab": "modules/wire"}])";

// Pastes the text unchecked after the BombInfo type, so it may hold several fields, or even close
// the object and open another component. UnknownComponent does the latter: its text ends BombInfo
// with "}" and starts a second component, whose own brace is closed here.
std::string Bomb(const std::string& info) {
  return std::string(R"({"components": [{"type": "BombInfo", )") + info + "}], " + kBombHeader + "}";
}

// Builds a list with one level, number 1, from a JSON array text. With "[1, 7]" bomb 1 exists and
// bomb 7 does not, so the problem points at /levels/0/sub_levels/1.
std::string LevelList(const std::string& subLevels) {
  return R"({"$asset": "LevelsConfig", "levels": [{"level_number": 1, "sub_levels": )" + subLevels + "}]}";
}

/// A bomb of two wires (each given as its override of ValidatorTestWire) that may wear the
/// body "bodies/dark", whose shell is a near-black.
std::string TwoWireBomb(const std::string& first, const std::string& second) {
  // The overrides use the empty key to reach the root of the wire prefab, where the component
  // sits. The settings child names the dark body, so the caller must also write kDarkBody or the
  // reference has no file. Both wires are of one kind, which is what brings the pairwise colour
  // comparison into play.
  return R"({"components": [{"type": "BombInfo", "modules": ["#a", "#b"]}],
      "children": [
        {"name": "a", "prefab": "modules/wire", "overrides": {"": {"components": {"ValidatorTestWire": )" +
         first + R"(}}}},
        {"name": "b", "prefab": "modules/wire", "overrides": {"": {"components": {"ValidatorTestWire": )" +
         second + R"(}}}},
        {"name": "settings", "components": [{"type": "BombLevelSettings",
          "m_settings": {"m_items": [{"m_type": "neon", "m_bombs": ["@bodies/dark"]}]}}]}]})";
}

// Must stay above the case table: both are built at start-up in the order they are written, and
// the table copies this pair. The one shell gives the background colour that the module colours
// are measured against.
const std::pair<std::string, std::string> kDarkBody = {
    "bodies/dark.json",
    R"({"children": [{"name": "shell", "components": [{"type": "MeshRenderer", "material": {"color": "#22222c"}}]}]})"};

/// The step card with the variants of the removal kinds as well.
const std::pair<std::string, std::string> kRemovalCards = {"ui/instructions/step_card.json", R"({"children": [
        {"components": [{"type": "InstructionStepItem", "moduleType": "Button"}]},
        {"components": [{"type": "InstructionStepItem", "moduleType": "Wire"}]},
        {"components": [{"type": "InstructionStepItem", "moduleType": "Batteries"}]},
        {"components": [{"type": "InstructionStepItem", "moduleType": "RemovablePart"}]}]})"};

// Each row breaks one rule and gives the full line. In MandatoryIndexPastTheEnd the bomb has 2
// modules and the list [0, 2]: index 0 is valid, index 2 is not, and the pointer ends in 1 because
// that is its place in the list. In ModuleColourLostOnItsBody the white wire passes and the black
// one differs from the shell by 4.9, below 15. The red and green pair differs by 8.5 under
// deuteranopia, below 20. Labels "arm" and "ARM" count as the same text.
const RuleCase kRuleCases[] = {
    {"KindPickedWhenTheModuleWakesWithoutCard",
     {{"modules/keypad.json", R"({"components": [{"type": "ValidatorTestAwakeKeypad"}]})"},
      {"bombs/gifts/bomb_gift_1001.json", R"({"components": [{"type": "BombInfo", "modules": ["#a"]}],
          "children": [{"name": "a", "prefab": "modules/keypad"}]})"}},
     std::string("modules/keypad.json: /components/0: module kind \"Keypad\" ") + kNoCard},
    {"ModuleColourLostOnItsBody",
     {kDarkBody,
      {"bombs/general/bomb_1.json",
       TwoWireBomb(R"({"color": "#ececec", "colorName": "WHITE"})", R"({"color": "#1c1c1f", "colorName": "BLACK"})")}},
     "bombs/general/bomb_1.json: /children/1: module \"b\" (BLACK #1c1c1f) is hard to see on dark (#22222c): CIEDE2000 "
     "difference 4.9, at least 15 is needed"},
    {"SameKindPairAlikeToAColourBlindPlayer",
     {kDarkBody,
      {"bombs/general/bomb_1.json",
       TwoWireBomb(R"({"color": "#d42a2a", "colorName": "RED"})", R"({"color": "#2fa84a", "colorName": "GREEN"})")}},
     "bombs/general/bomb_1.json: /children/1: modules \"a\" (RED #d42a2a) and \"b\" (GREEN #2fa84a) look alike under "
     "deuteranopia: CIEDE2000 difference 8.5, at least 20 is needed unless their labels differ"},
    {"ColouredModuleThatNamesNoColour",
     {{"bombs/general/bomb_1.json",
       R"({"components": [{"type": "BombInfo", "modules": ["#a"]}], "children": [{"name": "a", "prefab": "modules/wire",
           "overrides": {"": {"components": {"ValidatorTestWire": {"color": "#f2c81e", "colorName": ""}}}}}]})"}},
     "bombs/general/bomb_1.json: /children/0: module \"a\" shows a colour (#f2c81e) but names none, so its card's "
     "caption stays empty (give it a colorName)"},
    {"CardPictureThatIsNoImage",
     {{"bombs/general/bomb_1.json",
       R"({"components": [{"type": "BombInfo", "modules": ["#a"]}], "children": [{"name": "a", "prefab": "modules/wire",
           "overrides": {"": {"components": {"ValidatorTestWire": {"instructionImage": "ui/press_twice"}}}}}]})"}},
     "bombs/general/bomb_1.json: /children/0: module \"a\" has the card picture \"ui/press_twice\", which is no image "
     "of the content (no file ui/press_twice.png)"},
    {"KindWrittenOnAModuleWithoutCard",
     {{"modules/keypad.json", R"({"components": [{"type": "ValidatorTestModule", "moduleType": "Keypad"}]})"}},
     std::string("modules/keypad.json: /components/0/moduleType: module kind \"Keypad\" ") + kNoCard},
    {"KindFixedByTheClassWithoutCard",
     {{"ui/instructions/step_card.json",
       R"({"children": [{"components": [{"type": "InstructionStepItem", "moduleType": "Button"}]}]})"}},
     std::string("modules/wire.json: /components/0: module kind \"Wire\" ") + kNoCard},
    {"KindSetByAnOverrideOnABomb",
     {{"bombs/general/bomb_1.json",
       R"({"components": [{"type": "BombInfo", "modules": ["#a", "#b"]}],
           "children": [{"name": "a", "prefab": "modules/button"},
                        {"name": "b", "prefab": "modules/wire",
                         "overrides": {"": {"components": {"ValidatorTestWire": {"moduleType": "Clock"}}}}}]})"}},
     std::string("bombs/general/bomb_1.json: /children/1/overrides//components/ValidatorTestWire/moduleType: "
                 "module kind \"Clock\" ") +
         kNoCard},
    {"KindInsideAPrefabNestedInABomb",
     {{"modules/panel.json", R"({"children": [{"name": "inner", "components": [
          {"type": "ValidatorTestModule", "moduleType": "Switch"}]}]})"},
      {"bombs/general/bomb_1.json",
       R"({"components": [{"type": "BombInfo", "modules": ["#a"]}], "children": [{"name": "a", "prefab": "modules/panel"}]})"},
      {"ui/instructions/step_card.json", R"({"children": [
          {"components": [{"type": "InstructionStepItem", "moduleType": "Button"}]},
          {"components": [{"type": "InstructionStepItem", "moduleType": "Wire"}]}]})"}},
     std::string("modules/panel.json: /children/0/components/0/moduleType: module kind \"Switch\" ") + kNoCard},
    {"CardFileMissing",
     {{"ui/instructions/step_card.json", ""}},
     "ui/instructions/step_card.json: /: missing: the instruction card variants (InstructionStepItem) are authored "
     "here, so no module kind can be matched with a card variant"},
    {"LevelNamesAMissingBomb",
     {{"config/levels_config.json", LevelList("[1, 7]")}},
     "config/levels_config.json: /levels/0/sub_levels/1: level 1 names bomb 7, which has no template "
     "(no file bombs/general/bomb_7.json)"},
    {"GiftNumbersLookAmongGiftBombsOnly",
     {{"config/levels_config.json", LevelList("[1002]")},
      {"bombs/general/bomb_1002.json", Bomb(R"("modules": ["#a"])")}},
     "config/levels_config.json: /levels/0/sub_levels/0: level 1 names bomb 1002, which has no template "
     "(no file bombs/gifts/bomb_gift_1002.json)"},
    {"LevelNamesATemplateThatIsNoBomb",
     {{"config/levels_config.json", LevelList("[2]")}, {"bombs/general/bomb_2.json", R"({"name": "crate"})"}},
     "config/levels_config.json: /levels/0/sub_levels/0: level 1 names bomb 2, but bombs/general/bomb_2.json is not a "
     "bomb template (its root has no BombInfo)"},
    {"LevelListMissing",
     {{"config/levels_config.json", ""}},
     "config/levels_config.json: /: missing: the configured level list (LevelsConfig) is read from this file"},
    {"BombWithAnEmptyModuleList",
     {{"bombs/general/bomb_1.json", Bomb(R"("modules": [])")}},
     "bombs/general/bomb_1.json: /components/0/modules: bomb template without modules: BombInfo lists no module to "
     "draw the ones to solve from"},
    {"BombWithoutAModuleList",
     {{"bombs/general/bomb_1.json", Bomb(R"("modulesToSolve": 1)")}},
     "bombs/general/bomb_1.json: /components/0: bomb template without modules: BombInfo lists no module to draw the "
     "ones to solve from"},
    {"MandatoryIndexPastTheEnd",
     {{"bombs/general/bomb_1.json", Bomb(R"("modules": ["#a", "#b"], "mandatoryModulesID": [0, 2])")}},
     "bombs/general/bomb_1.json: /components/0/mandatoryModulesID/1: mandatory module index 2 is out of range (the "
     "bomb has 2 modules, indices 0 to 1)"},
    {"MandatoryIndexNegative",
     {{"bombs/general/bomb_1.json", Bomb(R"("modules": ["#a"], "mandatoryModulesID": [-1])")}},
     "bombs/general/bomb_1.json: /components/0/mandatoryModulesID/0: mandatory module index -1 is out of range (the "
     "bomb has 1 module, indices 0 to 0)"},
    {"NothingToSolve",
     {{"bombs/general/bomb_1.json", Bomb(R"("modules": ["#a", "#b"], "modulesToSolve": 0)")}},
     "bombs/general/bomb_1.json: /components/0/modulesToSolve: modulesToSolve is 0; a bomb needs at least 1 module "
     "to solve"},
    {"BombVariantOverridesItsBase",
     {{"bombs/general/bomb_3.json",
       R"({"prefab": "bombs/general/bomb_1", "overrides": {"": {"components": {"BombInfo": {"modulesToSolve": -2}}}}})"}},
     "bombs/general/bomb_3.json: /overrides//components/BombInfo/modulesToSolve: modulesToSolve is -2; a bomb needs at "
     "least 1 module to solve"},
    {"CatalogueNamesAMissingBomb",
     {{"config/levels.json", R"({"$asset": "Levels", "GeneralLevels": [{"m_id": 1}, {"m_id": 5}]})"}},
     "config/levels.json: /GeneralLevels/1/m_id: the catalogue names bomb 5, which has no template "
     "(no file bombs/general/bomb_5.json)"},
    {"BatteryPackWithoutBatteries",
     {kRemovalCards,
      {"bombs/general/bomb_1.json",
       R"({"components": [{"type": "BombInfo", "modules": ["#pack"]}], "children": [{"name": "pack",
           "components": [{"type": "BatteryRemoveScript", "batteries": "#pack/cells"}], "children": [{"name": "cells"}]}]})"}},
     "bombs/general/bomb_1.json: /children/0: battery pack \"pack\" has no batteries (no active children under "
     "its \"batteries\" node), so there is nothing to take out"},
    {"RemovablePartWithoutLooks",
     {kRemovalCards,
      {"bombs/general/bomb_1.json",
       R"({"components": [{"type": "BombInfo", "modules": ["#toy"]}], "children": [{"name": "toy",
           "components": [{"type": "RemovablePartsScripts", "toyPart": true, "label": "DUCK"}]}]})"}},
     "bombs/general/bomb_1.json: /children/0: removable part \"toy\" has no looks (no children under its "
     "\"partStates\" node), so there is nothing to pull off"},
    {"ScrewPlateInTheModuleList",
     {{"bombs/general/bomb_1.json",
       R"({"components": [{"type": "BombInfo", "modules": ["#a", "#plate"]}], "children": [{"name": "a", "prefab": "modules/button"},
           {"name": "plate", "components": [{"type": "BlockingPanelScript", "coveredModules": ["#a"]}]}]})"}},
     "bombs/general/bomb_1.json: /components/0/modules/1: screw plate \"plate\" is in the bomb's module list, but a "
     "plate never completes (it only uncovers what lies behind it): list the modules it covers instead"},
    {"TwoModulesOfAKindWhoseCardsReadAlike",
     {{"bombs/general/bomb_1.json",
       R"({"components": [{"type": "BombInfo", "modules": ["#a", "#b"]}], "children": [
           {"name": "a", "prefab": "modules/button", "overrides": {"": {"components": {"ValidatorTestModule": {"label": "arm"}}}}},
           {"name": "b", "prefab": "modules/button", "overrides": {"": {"components": {"ValidatorTestModule": {"label": "ARM"}}}}}]})"}},
     "bombs/general/bomb_1.json: /children/1: modules \"a\" and \"b\" are both Button and their cards read alike "
     "(\"ARM\"): a card cannot tell which one it asks for (give them different colours, labels or texts)"},
    {"CatalogueListsAnOrdinaryNumberAsGift",
     {{"config/levels.json", R"({"$asset": "Levels", "GeneralLevels": [{"m_id": 1}], "GiftLevels": [{"m_id": 1}]})"}},
     "config/levels.json: /GiftLevels/0/m_id: bomb 1 is listed among the gift bombs, but gift bombs are numbered from "
     "1000"},
    {"WorkshopLevelsWithAGap",
     {{"config/workshop/workshop_config.json",
       R"({"$asset": "WorkshopConfig", "Levels": [{"m_level": 1, "m_price": 0, "m_incomeValue": 1, "m_incomeCap": 1},
           {"m_level": 3, "m_price": 5, "m_incomeValue": 2, "m_incomeCap": 2}]})"}},
     "config/workshop/workshop_config.json: /: Levels/1: levels must run 1, 2, 3 … without gaps; expected 2, found "
     "3"},
    {"WorkersNameAMissingCharacter",
     {{"config/workshop/upgrade_workers_config.json",
       R"({"$asset": "UpgradeWorkersConfig", "m_upgradesData": [{"level": 1, "upgradeCost": 0, "incomeCap": 1,
           "incomeValue": 0, "characterId": "ghost"}]})"}},
     "config/workshop/upgrade_workers_config.json: /: /0: the character \"ghost\" is not a workshop character"},
    {"WalkPointOffTheFloor",
     {{"scenes/Room.json",
       R"({"objects": [{"name": "Room", "children": [
           {"name": "Floor", "scale": [4, 1, 4], "components": [{"type": "MeshRenderer", "mesh": {"type": "Plane"}},
                                                                {"type": "NavMeshSurface"}]},
           {"name": "Near", "position": [1.5, 0, 0]}, {"name": "Far", "position": [9, 0, 0]},
           {"name": "Walker", "components": [{"type": "NavMeshAgent"},
               {"type": "WorkshopCharacterWalker", "m_points": ["#Room/Near", "#Room/Far"]}]}]}]})"}},
     "scenes/Room.json: /objects/0/children/3: character \"Walker\" walks to \"Far\" at (9, 0, 0), which has no "
     "navigable spot within 1 of it on the floor's navigation mesh"},
};

TEST_P(ContentRuleTest, ReportsTheOneLine) {
  // Starts from the clean tree, so the row has to list just the files that differ from it.
  WriteContent(GetParam().edits);
  // ElementsAre fixes the number of lines as well as the text, so a rule that fires twice or sets
  // off a second rule fails the case.
  EXPECT_THAT(Lines(), ::testing::ElementsAre(GetParam().line));
}

// The lambda names each test after its row, which makes a failing rule readable in the output; the
// default would be a bare index.
INSTANTIATE_TEST_SUITE_P(Rules, ContentRuleTest, ::testing::ValuesIn(kRuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- files that do not load: the library's errors, and nothing piled on top of them ------

struct LoadCase {
  const char* name;
  Edits edits;
  std::string file;
  std::string pointer;
  // Only a fragment of the message is compared, so the library may reword an error as long as it
  // still names the offending thing.
  std::string messagePart;
  /// The only files problems may be reported in.
  std::set<std::string> files;
};

// Kept apart from the rule cases because one unreadable file may rightly cause errors in the files
// that include it, so a single exact line cannot be expected.
class ContentLoadTest : public ContentValidatorTest, public ::testing::WithParamInterface<LoadCase> {};

// The last member of each row limits the spread of an error. A broken button prefab may also be
// reported by the two bombs that hold it, but a line in config/levels_config.json would fail the
// case, since the bombs it names do have files. A malformed step card leaves both clean kinds
// without a variant, so their prefabs are allowed too.
const LoadCase kLoadCases[] = {
    {"UnknownComponent",
     {{"bombs/general/bomb_1.json", Bomb(R"("modules": ["#a"]}, {"type": "Detonator")")}},
     "bombs/general/bomb_1.json",
     "/components/1/type",
     "Detonator",
     {"bombs/general/bomb_1.json"}},
    {"UnknownField",
     {{"modules/button.json",
       R"({"components": [{"type": "ValidatorTestModule", "moduleType": "Button", "colour": 1}]})"}},
     "modules/button.json",
     "/components/0/colour",
     "colour",
     // Both bombs hold the button; their prefab lines report it, and no level is blamed.
     {"modules/button.json", "bombs/general/bomb_1.json", "bombs/gifts/bomb_gift_1001.json"}},
    {"WrongType",
     {{"bombs/general/bomb_1.json", Bomb(R"("modules": ["#a"], "modulesToSolve": "three")")}},
     "bombs/general/bomb_1.json",
     "/components/0/modulesToSolve",
     "expected",
     {"bombs/general/bomb_1.json"}},
    {"BrokenReference",
     {{"bombs/general/bomb_1.json", Bomb(R"("modules": ["#a", "#fuse"])")}},
     "bombs/general/bomb_1.json",
     "/components/0/modules/1",
     "fuse",
     {"bombs/general/bomb_1.json"}},
    {"UnknownModuleKind",
     {{"modules/button.json", R"({"components": [{"type": "ValidatorTestModule", "moduleType": "Laser"}]})"}},
     "modules/button.json",
     "/components/0/moduleType",
     "Laser",
     {"modules/button.json", "bombs/general/bomb_1.json", "bombs/gifts/bomb_gift_1001.json"}},
    {"PrefabCycle",
     {{"modules/a.json", R"({"children": [{"prefab": "modules/b"}]})"},
      {"modules/b.json", R"({"children": [{"prefab": "modules/a"}]})"}},
     "modules/b.json",
     "/children/0/prefab",
     "includes itself",
     {"modules/a.json", "modules/b.json"}},
    {"MalformedJson",
     {{"ui/instructions/step_card.json", R"({"children": [)"}},
     "ui/instructions/step_card.json",
     "/",
     "malformed JSON",
     // The card file cannot be read, so every kind lacks a card as well.
     {"ui/instructions/step_card.json", "modules/button.json", "modules/wire.json"}},
};

TEST_P(ContentLoadTest, ReportsTheLibraryErrorAndNothingElsewhere) {
  const LoadCase& c = GetParam();
  WriteContent(c.edits);
  // Keeps the problems as values, because file, pointer and message are compared separately here.
  const auto problems = Validate();
  // The three conditions must hold for the same problem; a right file in one and a right pointer
  // in another do not satisfy it.
  EXPECT_THAT(problems, Contains(AllOf(Field(&engine::ContentError::file, c.file),
                                       Field(&engine::ContentError::jsonPath, c.pointer),
                                       Field(&engine::ContentError::message, HasSubstr(c.messagePart)))));
  // Checks the reverse direction: whatever else was reported must lie in an allowed file. The
  // number of problems is left open.
  for (const auto& p : problems) EXPECT_TRUE(c.files.contains(p.file)) << "unexpected: " << p.ToString();
}

INSTANTIATE_TEST_SUITE_P(Files, ContentLoadTest, ::testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Neither the file nor the class here gives the lamp a kind, so there is nothing to match with a
// card and no problem may be reported.
TEST_F(ContentValidatorTest, AModuleWhoseKindIsPickedWhenItWakesIsNotJudged) {
  WriteContent({{"modules/lamp.json", R"({"components": [{"type": "ValidatorTestModule", "label": "lamp"}]})"}});
  EXPECT_THAT(Lines(), ::testing::IsEmpty());
  // Still just Button and Wire: the lamp adds no kind to the count.
  EXPECT_EQ(validator.summary().moduleKinds, 2U);
}

// Uses one bomb with several crate mistakes and looks for each line on its own, so the order of
// the lines and any further ones do not matter.
TEST_F(ContentValidatorTest, CratesAreNamedAndWhatOpensThemIsNotAmongTheBombsModules) {
  // The switch s opens the crate and is listed too; the crate and its event have no name;
  // the button o opens the crate directly and is listed as well.
  WriteContent({{"bombs/general/bomb_1.json", R"({"name": "bomb_1",
      "components": [{"type": "BombInfo", "modulesToSolve": 1, "modules": ["#a", "#s", "#o"], "specialEvent": "#"},
                     {"type": "ModuleCompletionSpecialEvent", "modules": ["#s"]}],
      "children": [{"name": "a", "prefab": "modules/button"}, {"name": "s", "prefab": "modules/button"},
                   {"name": "o", "prefab": "modules/button",
                    "overrides": {"": {"components": {"ValidatorTestModule": {"specialEventModule": true}}}}},
                   {"name": "crate", "children": [{"name": "hinge", "components": [{"type": "ModuleSpecialEventHelper", "m_specialEventName": ""}]}]}]})"}});
  const std::vector<std::string> lines = Lines();
  EXPECT_THAT(lines, Contains(AllOf(HasSubstr("bombs/general/bomb_1.json"),
                                    HasSubstr("crate module 's' is in the bomb's module list"))));
  // The bomb's name appears twice because the event component sits on the bomb's own root, making
  // it both the bomb and the event's owner.
  EXPECT_THAT(lines, Contains(HasSubstr("bomb 'bomb_1': crate event on 'bomb_1' is unnamed")));
  // The helper with the empty name sits on the hinge, yet the line names its parent, the crate,
  // which is the object a content author would look for.
  EXPECT_THAT(lines, Contains(HasSubstr("bomb 'bomb_1': crate 'crate' is unnamed")));
  EXPECT_THAT(lines, Contains(HasSubstr("module 'o' opens a crate instead of reporting")));
}

// Uses the same red and green that fail in SameKindPairAlikeToAColourBlindPlayer, with the labels
// "1" and "2" added. The labels alone must clear the pair.
TEST_F(ContentValidatorTest, ColourBlindLookalikesPassWhenTheirLabelsDiffer) {
  WriteContent(
      {kDarkBody,
       {"bombs/general/bomb_1.json", TwoWireBomb(R"({"color": "#d42a2a", "colorName": "RED", "label": "1"})",
                                                 R"({"color": "#2fa84a", "colorName": "GREEN", "label": "2"})")}});
  EXPECT_THAT(Lines(), ::testing::IsEmpty());
}

// The keypad gets a card file because a module prefab without a variant is a problem even when no
// bomb uses it. With the card in place the tree is clean and the test can look at the count alone.
TEST_F(ContentValidatorTest, TheSummaryCountsTheKindsTheBombsUse) {
  WriteContent(
      {{"modules/keypad.json", R"({"components": [{"type": "ValidatorTestModule", "moduleType": "Keypad"}]})"},
       {"modules/keypad_card.json", R"({"components": [{"type": "InstructionStepItem", "moduleType": "Keypad"}]})"}});
  EXPECT_THAT(Lines(), ::testing::IsEmpty());
  EXPECT_EQ(validator.summary().moduleKinds, 2U) << "the keypad is on no bomb";
}

TEST_F(ContentValidatorTest, ProblemsComeOrderedByFileAndAFixedFileIsReadAgain) {
  WriteContent(
      {{"config/levels_config.json", LevelList("[9]")}, {"bombs/general/bomb_1.json", Bomb(R"("modules": [])")}});
  // The edits are listed with the config file first, while the result must have the bomb first, so
  // the order comes from sorting by file and not from the order of writing.
  const auto problems = Validate();
  // Must stop the test on failure, since the next lines index both elements.
  ASSERT_EQ(problems.size(), 2U);
  EXPECT_EQ(problems[0].file, "bombs/general/bomb_1.json");
  EXPECT_EQ(problems[1].file, "config/levels_config.json");

  // Both edited files belong to the clean tree, so this call restores them. The same validator
  // object is used again, which would show any problem or cached file kept from the first run.
  WriteContent({});
  EXPECT_THAT(Lines(), ::testing::IsEmpty()) << "a second run starts over";
}

// Building the validator on a missing folder is allowed; the fault is reported by Run(). It must
// come as one problem, without a further line for each expected file that is not there.
TEST_F(ContentValidatorTest, AMissingContentDirectoryIsOneProblem) {
  ContentValidator missing(dir / "nowhere");
  const auto problems = missing.Run();
  ASSERT_EQ(problems.size(), 1U);
  EXPECT_EQ(problems[0].message, "not a content directory (no such folder)");
}

// ---- card variants beside the module prefabs -------------------------------------------------

TEST_F(ContentValidatorTest, AVariantBesideItsKindsPrefabCountsAsTheKindsCard) {
  // Drops the wire from the step card and gives it a file of its own, so a clean result proves
  // that the separate file was found.
  WriteContent(
      {{"ui/instructions/step_card.json",
        R"({"children": [{"components": [{"type": "InstructionStepItem", "moduleType": "Button"}]}]})"},
       {"modules/wire_card.json", R"({"components": [{"type": "InstructionStepItem", "moduleType": "Wire"}]})"}});
  EXPECT_THAT(Lines(), ::testing::IsEmpty());
  // One variant comes from the step card and one from the card file, so both sources add to the
  // same count.
  EXPECT_EQ(validator.summary().cardVariants, 2U);
}

TEST_F(ContentValidatorTest, AKindWithoutAVariantAnywhereIsToldBothPlaces) {
  // The wire card is not needed for the wire, whose variant is still in the step card. It is there
  // so that a card file exists, which switches the message to the longer form naming both places.
  WriteContent(
      {{"modules/wire_card.json", R"({"components": [{"type": "InstructionStepItem", "moduleType": "Wire"}]})"},
       {"modules/keypad.json", R"({"components": [{"type": "ValidatorTestModule", "moduleType": "Keypad"}]})"}});
  EXPECT_THAT(Lines(), ::testing::ElementsAre(
                           "modules/keypad.json: /components/0/moduleType: module kind \"Keypad\" has no instruction "
                           "card variant (no InstructionStepItem with this moduleType in "
                           "ui/instructions/step_card.json nor in a card file beside the module prefabs "
                           "(modules/<group>/<name>_card.json))"));
}

// ---- the tool itself ----------------------------------------------------------------------

TEST_F(ContentValidatorTest, ToolPrintsEachProblemAndFailsWithStatusOne) {
  // Writes this one file into an otherwise empty folder, so two problems are expected: bomb 4 has
  // no template and the step card is missing. The folder must exist and hold no clean content for
  // the count to be right.
  Write("config/levels_config.json", LevelList("[4]"));
  const ToolRun run = RunTool("validate --content " + dir.string());
  EXPECT_EQ(run.status, 1);
  // The tool prints the problems in file order and then a closing line with the count and the
  // folder as it was given.
  EXPECT_THAT(
      run.lines,
      ::testing::ElementsAre(
          "config/levels_config.json: /levels/0/sub_levels/0: level 1 names bomb 4, which has no template (no "
          "file bombs/general/bomb_4.json)",
          ::testing::StartsWith("ui/instructions/step_card.json: /: missing: "), "2 problems in " + dir.string()));
}

TEST_F(ContentValidatorTest, ToolRefusesToRunWithoutACommand) {
  // Asks just for a failure status, leaving the exact number open, unlike the 1 that is fixed for
  // content problems.
  EXPECT_NE(RunTool("").status, 0);
}

// ---- modules' own checks and code providers ------------------------------------------------

struct ModuleContentCase {
  const char* name;
  // The full text of bombs/general/bomb_1.json, which replaces the clean bomb.
  std::string bomb;
  std::string line;  // empty: clean
};

// A table of its own, because these cases may expect a clean result, which the rule cases cannot
// express.
class ModuleContentTest : public ContentValidatorTest, public ::testing::WithParamInterface<ModuleContentCase> {};

TEST_P(ModuleContentTest, AModulesOwnProblemsAndAMissingCodeProviderAreNamedWhereTheyAre) {
  // The self-checking prefab is written for every case, though one bomb uses it. Its message field
  // is empty and its kind has a card, so it adds no problem by itself.
  WriteContent({{"modules/checked.json", R"({"components": [{"type": "ValidatorTestSelfCheck"}]})"},
                {"bombs/general/bomb_1.json", GetParam().bomb}});
  const std::vector<std::string> lines = Lines();
  if (GetParam().line.empty()) {
    EXPECT_THAT(lines, ::testing::IsEmpty());
  } else {
    EXPECT_THAT(lines, ::testing::ElementsAre(GetParam().line));
  }
}

// The "%s" is a plain marker that CodeBomb replaces, not a format for printf. The code component
// sits on a child of module b, which is why its problem is reported under /children/1/children/0.
const char* const kCodeBomb = R"({"components": [{"type": "BombInfo", "modules": ["#a", "#b"]}],
    "children": [{"name": "a", "prefab": "modules/button"},
                 {"name": "b", "prefab": "modules/wire", "children": [
                   {"name": "code", "components": [{"type": "ValidatorTestCodeModule", "m_passwordProvider": "#%s"}]}]},
                 {"name": "slots", "components": [{"type": "ValidatorTestProvider"}]}]})";

// Swaps the first "%s", two characters long, for the provider's name: "slots" turns "#%s" into
// "#slots". The marker must be present, because replace() throws when find() returns npos.
std::string CodeBomb(const std::string& provider) {
  std::string text = kCodeBomb;
  return text.replace(text.find("%s"), 2, provider);
}

// The second case names a, a button that exists on the bomb, so the reference loads and just the
// provider check fails; a name that does not exist would give a load error instead. In the third
// case the pointer leads to the override on the bomb and not to the prefab, because that is where
// the broken value was written.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModuleContentTest,
    ::testing::Values(
        ModuleContentCase{"ProviderPresent", CodeBomb("slots"), ""},
        ModuleContentCase{"ProviderIsNoProvider", CodeBomb("a"),
                          "bombs/general/bomb_1.json: /children/1/children/0/components/0/m_passwordProvider: code asks "
                          "for its code from a, which is no code provider (a slot machine on the same bomb)"},
        ModuleContentCase{"ModuleFindsItselfBroken",
                          R"({"components": [{"type": "BombInfo", "modules": ["#a"]}], "children": [
                              {"name": "a", "prefab": "modules/checked", "overrides": {"": {"components":
                                {"ValidatorTestSelfCheck": {"broken": "no close-up pose"}}}}}]})",
                          "bombs/general/bomb_1.json: /children/0/overrides//components/ValidatorTestSelfCheck: a: no "
                          "close-up pose"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
