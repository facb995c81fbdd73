/*
 * Plays a small crate bomb, loaded from JSON through the content library, and checks when the
 * crate opens, what the controller hears and how a swapped switch is followed; a table of stored
 * values then checks the social rule. The suite writes its content files once into a temporary
 * directory, while each test has its own world, library and fake host. Assemble must come first in
 * the tests that use it, because it instantiates the bomb, sets the rule and runs the setup. The
 * tests then complete modules by hand and compare the lid, the crate event and the host's records.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/temp_dir.h"
#include "game/levels/bomb/bomb_info.h"
#include "game/levels/bomb/change_module_object.h"
#include "game/levels/config/follow_socials_config.h"
#include "game/modules/base/fake_module_host.h"
#include "game/modules/crates/change_module_rules_instagram.h"
#include "game/modules/crates/module_completion_special_event.h"
#include "game/modules/crates/module_special_event_helper.h"

namespace game {

/// A module the test completes by hand.
class CrateTestModule : public ModuleClass {
  DEFUSE_COMPONENT(CrateTestModule)

 public:
  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
  }
};
DEFUSE_COMPONENT_TYPE(CrateTestModule)

/// A module of another class, which the third switch may turn into.
class CrateTestVariant : public ModuleClass {
  DEFUSE_COMPONENT(CrateTestVariant)

 public:
  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
  }
};
DEFUSE_COMPONENT_TYPE(CrateTestVariant)

/// Reads a code from another module, the way keypads do: by object and by component.
class CrateTestConsumer : public engine::Component {
  DEFUSE_COMPONENT(CrateTestConsumer)

 public:
  // Names only the object, so after a swap it can point at a replacement of another module class.
  engine::Ref<engine::Object> provider;
  // Names a component class as well, so it reads null when the replacement carries no
  // CrateTestModule.
  engine::Ref<CrateTestModule> typedProvider;
  template <typename T>
  static void DescribeFields(T& t) {
    t("provider", &CrateTestConsumer::provider)("typedProvider", &CrateTestConsumer::typedProvider);
  }
};
DEFUSE_COMPONENT_TYPE(CrateTestConsumer)

namespace {

namespace fs = std::filesystem;
using engine::Object;

// Parent folders are created first because an ofstream does not make them. The stream is a
// temporary, so the file is flushed and closed when the statement ends, before the library reads
// it.
void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// A bomb with one drawn module and a crate opened by three switches (the third with a rule
// variant that content switches on or off); a consumer reads its code from the third switch.
constexpr const char* kBomb = R"({
  "name": "bomb",
  "components": [{"type": "BombInfo", "modules": ["#crate/inside"], "modulesToSolve": 1, "specialEvent": "#crate"}],
  "children": [
    {"name": "crate", "components": [{"type": "ModuleCompletionSpecialEvent", "m_specialEventName": "box",
       "modules": ["#s1", "#s2", "#s3"], "completionEvent": ["#crate"]}],
     "children": [
       {"name": "lid", "components": [{"type": "ModuleSpecialEventHelper", "m_specialEventName": "box"},
         {"type": "Animator", "controller": {"parameters": [{"name": "Crate_Open", "type": "Trigger"}],
           "defaultState": "Closed", "states": [{"name": "Closed", "length": 1, "loop": true},
                                                {"name": "Open", "length": 1, "loop": true}],
           "transitions": [{"from": "Closed", "to": "Open", "conditions": [{"parameter": "Crate_Open", "mode": "If"}]}]}}]},
       {"name": "inside", "components": [{"type": "CrateTestModule"}]}]},
    {"name": "s1", "components": [{"type": "CrateTestModule"}]},
    {"name": "s2", "components": [{"type": "CrateTestModule"}]},
    {"name": "s3", "components": [{"type": "CrateTestModule"}, {"type": "ChangeModuleObject", "m_changeObject": "@modules/variant"},
                                  {"type": "ChangeModuleRulesBase", "m_canChange": false}]},
    {"name": "reader", "components": [{"type": "CrateTestConsumer", "provider": "#s3", "typedProvider": "#s3:CrateTestModule"}]}
  ]
})";

class CratesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_temp = std::make_unique<engine::testing::TempDir>("crates_test");
    WriteFile(s_temp->path() / "bombs/crate_bomb.json", kBomb);
    // The same bomb with its first crate switch listed among the bomb's modules as well.
    std::string listed = kBomb;
    const std::string from = R"("modules": ["#crate/inside"])";
    // The searched text must match kBomb to the letter: if `find` came back with npos, `replace`
    // would throw. It includes "#crate/inside", so it matches the bomb's list and not the crate's,
    // which starts with "#s1".
    listed.replace(listed.find(from), from.size(), R"("modules": ["#crate/inside", "#s1"])");
    WriteFile(s_temp->path() / "bombs/listed_switch_bomb.json", listed);
    // The variant is a module of another class: what referenced the old class finds nothing.
    WriteFile(s_temp->path() / "modules/variant.json",
              R"({"name": "variant", "components": [{"type": "CrateTestVariant"}]})");
  }
  static void TearDownTestSuite() { s_temp.reset(); }

  void SetUp() override {
    world.SetContainer(&container);
    library = std::make_unique<engine::ContentLibrary>(world, s_temp->path());
  }

  /// The bomb as the controller assembles it; `swap` lets the third switch become its variant.
  BombInfo& Assemble(bool swap) {
    Object* root = library->Instantiate("bombs/crate_bomb");
    EXPECT_NE(root, nullptr) << (library->errors().empty() ? "" : library->errors()[0].ToString());
    // The rule exists only once the bomb is instantiated, and it must be set before the setup and
    // the tick below, by the end of which the swap is done.
    root->Find("s3")->GetComponent<ChangeModuleRulesBase>()->m_canChange = swap;
    BombInfo& bomb = *root->GetComponent<BombInfo>();
    bomb.SetupModuleCompletion({}, host);
    world.TickFrames(1);
    return bomb;
  }
  static ModuleSpecialEventHelper& Lid(const BombInfo& bomb) {
    return *bomb.object().Find("crate/lid")->GetComponent<ModuleSpecialEventHelper>();
  }

  static std::unique_ptr<engine::testing::TempDir> s_temp;
  engine::World world;
  engine::Container container;
  // Declared after `world` because members are destroyed in reverse order: the library goes before
  // the world it was built on.
  std::unique_ptr<engine::ContentLibrary> library;
  testing::FakeModuleHost host;
  // Must stay below `host`, which has to be constructed before it is handed over here.
  testing::ScopedModuleHost scopedHost{host};
};
std::unique_ptr<engine::testing::TempDir> CratesTest::s_temp;

// Looks the switch up in the event's current list and not by name, so after a swap index 2 yields
// the variant. The list holds null for an entry without a module, so callers need an index whose
// module exists.
ModuleClass& CrateSwitch(const BombInfo& bomb, size_t i) {
  return *bomb.SpecialEvent()->CrateModules().at(i);
}

TEST_F(CratesTest, TheCrateOpensOnTheLastOfItsModulesInAnyOrderAndOnlyOnce) {
  // Each order ends on a different switch, 2, then 1, then 0, so every switch is once the one that
  // opens the crate.
  for (const std::vector<size_t>& order : {std::vector<size_t>{0, 1, 2}, {2, 0, 1}, {1, 2, 0}}) {
    // The host outlives each round's bomb; without clearing, the second round would find {3, 3}.
    host.boxesOpened.clear();
    BombInfo& bomb = Assemble(false);
    ICrateEvent* crate = bomb.SpecialEvent();
    ASSERT_NE(crate, nullptr);
    int panelSwaps = 0;
    // The listener refers to a local of this round, so the bomb that holds it is destroyed at the
    // end of the loop body.
    crate->OpenedEvent().Add([&] { ++panelSwaps; });
    for (size_t k = 0; k < order.size(); ++k) {
      // Checked ahead of each completion, so the lid is seen closed with 0, 1 and 2 switches done.
      EXPECT_FALSE(Lid(bomb).IsOpened()) << "before completion " << k + 1;
      CrateSwitch(bomb, order[k]).CompletedModule();
    }
    EXPECT_TRUE(crate->IsOpened());
    EXPECT_TRUE(Lid(bomb).IsOpened());
    // The 3 is the size of the event's `modules`, which OnCompleted passes to BoxOpened.
    EXPECT_EQ(host.boxesOpened, std::vector<int>{3});
    EXPECT_TRUE(host.completedModules.empty()) << "the crate's switches are not judged by the controller";
    // OpenCrate only sets a trigger, so the animation state is read after the world has ticked.
    world.TickFrames(2);
    EXPECT_TRUE(
        bomb.object().Find("crate/lid")->GetComponent<engine::Animator>()->GetCurrentStateInfo().IsName("Open"));

    // A switch reporting again after the crate opened opens nothing a second time.
    CrateSwitch(bomb, 0).CompletedModule();
    EXPECT_EQ(host.boxesOpened, std::vector<int>{3});
    // Another pass through CheckForCompletion returns at `m_opened`, before any listener runs.
    EXPECT_EQ(panelSwaps, 1);
    world.Destroy(&bomb.object());
    world.TickFrames(1);
  }
}

TEST_F(CratesTest, AnUnnamedCrateEventOpensNoCrateButTellsTheController) {
  BombInfo& bomb = Assemble(false);
  // Clearing the name after assembly leaves the subscriptions alone: the third completion still
  // reaches OnCompleted, OnCompleteAction returns early on the empty name, and BoxOpened is called
  // all the same.
  bomb.object().Find("crate")->GetComponent<ModuleCompletionSpecialEvent>()->m_specialEventName.clear();
  for (size_t i = 0; i < 3; ++i) CrateSwitch(bomb, i).CompletedModule();
  EXPECT_FALSE(Lid(bomb).IsOpened());
  EXPECT_EQ(host.boxesOpened, std::vector<int>{3});
}

TEST_F(CratesTest, ASpecialEventModuleOpensItsCrateWithoutReachingTheControllerOrTheEvent) {
  BombInfo& bomb = Assemble(false);
  auto& inside = *bomb.object().Find("crate/inside")->GetComponent<ModuleClass>();
  // Set after assembly, when the lid's Awake has already looked through the bomb's modules; set in
  // the content, this module would be reported there, since the bomb lists it.
  inside.specialEventModule = true;
  inside.specialEventObject = bomb.object().Find("crate/lid");
  inside.CompletedModule();
  EXPECT_TRUE(Lid(bomb).IsOpened());
  EXPECT_TRUE(host.completedModules.empty());
  EXPECT_TRUE(host.boxesOpened.empty());
  // The lid and the crate event keep separate opened flags. The event watches s1 to s3 and not
  // this module, so its own flag stays false although the lid is open.
  EXPECT_FALSE(bomb.SpecialEvent()->IsOpened());
}

TEST_F(CratesTest, AReplacedWatchedModuleStillOpensTheCrateAndItsReadersFollowIt) {
  BombInfo& bomb = Assemble(true);
  Object* variant = bomb.object().Find("variant");
  ASSERT_NE(variant, nullptr);
  EXPECT_EQ(bomb.object().Find("s3"), nullptr);
  // The variant must sit at index 2, where "#s3" stood: the reference is replaced in place and not
  // appended.
  const ModuleClass* third = bomb.SpecialEvent()->CrateModules().at(2);
  ASSERT_NE(third, nullptr) << "the crate lost its third switch";
  ASSERT_EQ(&third->object(), variant) << "the crate watches the variant";

  const auto* reader = bomb.object().Find("reader")->GetComponent<CrateTestConsumer>();
  EXPECT_EQ(reader->provider.get(), variant) << "a reference to the module object follows it";
  EXPECT_EQ(reader->typedProvider.get(), nullptr) << "the variant is no CrateTestModule";

  // The variant is completed last, so the crate opens only if the event subscribed to it after the
  // swap.
  for (size_t i = 0; i < 3; ++i) CrateSwitch(bomb, i).CompletedModule();
  EXPECT_TRUE(Lid(bomb).IsOpened());
  EXPECT_EQ(host.boxesOpened, std::vector<int>{3});
}

TEST_F(CratesTest, ACrateSwitchAlsoListedAsTheBombsIsNamedAndTheBombStillPlays) {
  // Capturing starts before Instantiate because the message is logged by the crate event's Awake,
  // which runs during instantiation.
  engine::testing::LogCapture errors;
  Object* root = library->Instantiate("bombs/listed_switch_bomb");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(errors.Count("bomb 'bomb': crate module 's1' is also in the bomb's module list"), 1)
      << ::testing::PrintToString(errors.lines);
  BombInfo& bomb = *root->GetComponent<BombInfo>();
  bomb.SetupModuleCompletion({}, host);
  world.TickFrames(1);
  for (size_t i = 0; i < 3; ++i) CrateSwitch(bomb, i).CompletedModule();
  EXPECT_TRUE(Lid(bomb).IsOpened());
  // All three switches count for the crate, but s1 alone is in both lists, so it alone reaches the
  // controller's record.
  EXPECT_EQ(host.completedModules, std::vector<std::string>{"s1"}) << "the controller judges it too";
}

// ---- the social rule ---------------------------------------------------------------------------------

struct SocialCase {
  int followed;  // "instagram_view"; -1: not stored
  int progress;  // "PlayerOverallProgress"; -1: not stored
  bool canChange;
  bool swaps;
};

TEST(ChangeModuleRulesInstagramTest, SwapsForPlayersWhoHaveNotFollowedFromTheLevelBeforeTheConfiguredOne) {
  // With level 12 the threshold is 11, which progress 10 and 11 test from both sides. An unstored
  // "instagram_view" acts as 0, both 1 and 2 count as followed, and {0, 40, false} shows that the
  // content switch can veto a player who otherwise qualifies.
  const SocialCase cases[] = {
      {-1, -1, true, false}, {0, 10, true, false}, {0, 11, true, true},   {-1, 11, true, true},
      {0, 40, true, true},   {1, 40, true, false}, {0, 40, false, false}, {2, 40, true, false},
  };
  FollowSocialsConfig config;
  // The table's numbers rest on this default; another level would need other cases.
  EXPECT_EQ(config.FollowInstagramLevel, 12);
  for (const SocialCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.followed << " " << c.progress << " " << c.canChange);
    auto prefs = engine::PlayerPrefs::OpenInMemory().prefs;
    // For -1 the key stays absent, so the rule falls back on the default it passes to GetInt.
    if (c.followed >= 0) prefs->SetInt(ChangeModuleRulesInstagram::kFollowedKey, c.followed);
    if (c.progress >= 0) prefs->SetInt(ChangeModuleRulesInstagram::kProgressKey, c.progress);
    engine::World world;
    auto* rule = world.CreateObject("module")->AddComponent<ChangeModuleRulesInstagram>();
    rule->m_canChange = c.canChange;
    // This world has no container, so the services are handed over directly.
    rule->SetServices(prefs.get(), &config);
    EXPECT_EQ(rule->CanChange(), c.swaps);
  }
}

}  // namespace
}  // namespace game
