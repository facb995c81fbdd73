/*
 * Checks how a bomb is assembled, played and placed, by loading a small JSON bomb into a real
 * engine world and driving it through its public calls. The first fixture writes the content files
 * to a temporary folder once, then gives each test its own world, profile, loader and fake host. A
 * test usually edits the profile or template first, assembles the bomb, ticks one frame so that
 * replaced parts disappear, and then looks at the hierarchy or at what the host recorded. The
 * snapping tests need no content and build their bomb directly from objects.
 */
#include "game/levels/bomb/bomb_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/content_library.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/temp_dir.h"
#include "game/app/profile/keys_currency.h"
#include "game/app/profile/user.h"
#include "game/levels/bomb/change_module_object.h"
#include "game/levels/bomb/chest_key_slot.h"
#include "game/levels/bomb/i_change_module_rule.h"
#include "game/modules/base/fake_module_host.h"

namespace game {

/// A module that only records what the bomb forwards to it.
class BombTestModule : public ModuleClass {
  DEFUSE_COMPONENT(BombTestModule)

 public:
  // The counters are left out of DescribeFields below, so they are plain test state and not
  // template data; each starts at zero on a new module.
  int timeOverCalls = 0;
  int gameOverCalls = 0;
  int deactivateCalls = 0;

  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
  }
  // Lets a test set the module's rotation lock from outside, standing in for a module that locks
  // the bomb during its own play.
  void LockRotation(bool locked) { SetLockRotation(locked); }
  void TimeOver() override { ++timeOverCalls; }
  void GameOver() override { ++gameOverCalls; }
  void DeactivateModule() override {
    ++deactivateCalls;
    // The base call keeps the normal shutdown running, so the test sees real deactivation and not
    // just a counter.
    ModuleClass::DeactivateModule();
  }
};
DEFUSE_COMPONENT_TYPE(BombTestModule)

/// A rule variant condition set by the test.
class BombTestRule : public engine::Component, public IChangeModuleRule {
  DEFUSE_COMPONENT(BombTestRule)

 public:
  bool allow = true;
  template <typename T>
  static void DescribeFields(T& t) {
    // Described as a field, so a template could set it; kBomb leaves it out and gets the default
    // true, which makes the swap of module_b the normal case in these tests.
    t("allow", &BombTestRule::allow);
  }
  [[nodiscard]] bool CanChange() const override { return allow; }
};
DEFUSE_COMPONENT_TYPE(BombTestRule)

namespace {

namespace fs = std::filesystem;
using engine::Object;
using engine::Quat;
using engine::Vec3;
using Setting = LevelSettingsConfig::SettingType;

// Creates missing parent folders first, since an ofstream does not. The temporary stream closes at
// the end of the statement, so the text is on disk before the next line runs. An existing file is
// overwritten.
void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// The name is pasted in without JSON escaping, so pass plain identifiers only. The child "part" is
// there to show that the layer is applied below the root of a replaced body as well.
std::string Body(const std::string& name) {
  return R"({"name": ")" + name + R"(", "children": [{"name": "part"}]})";
}

// A bomb with two body parts (the body has bigcity, neon and yakuza variants, the lid neon
// and wildwest ones), two modules (the second with a rule variant), and two chest keys, the
// second one inactive.
constexpr const char* kBomb = R"({
  "name": "bomb",
  "components": [{"type": "BombInfo", "m_SublevelIndex": 3,
                  "m_bombSettings": ["#settings/body:BombLevelSettings", "#settings/lid:BombLevelSettings"],
                  "modules": ["#module_a", "#module_b"], "modulesToSolve": 2}],
  "children": [
    {"name": "body", "layer": "Bomb", "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": 2},
    {"name": "lid", "layer": "Bomb", "position": [0, 2, 0]},
    {"name": "settings", "children": [
      {"name": "body", "components": [{"type": "BombLevelSettings", "m_targetBomb": "#body",
        "m_settings": {"m_items": [
          {"m_type": "bigcity", "m_bombs": ["@bodies/bigcity_body"]},
          {"m_type": "neon", "m_bombs": ["@bodies/neon_body"]},
          {"m_type": "yakuza", "m_bombs": ["@bodies/yakuza_body"]}]}}]},
      {"name": "lid", "components": [{"type": "BombLevelSettings", "m_targetBomb": "#lid",
        "m_settings": {"m_items": [
          {"m_type": "neon", "m_bombs": ["@bodies/neon_lid"]},
          {"m_type": "wildwest", "m_bombs": ["@bodies/wildwest_lid"]}]}}]}]},
    {"name": "module_a", "components": [{"type": "BombTestModule"}]},
    {"name": "module_b", "layer": "Bomb", "position": [1, 0, 0],
     "components": [{"type": "BombTestModule"},
                    {"type": "ChangeModuleObject", "m_changeObject": "@modules/variant"},
                    {"type": "BombTestRule"}]},
    {"name": "key_0", "components": [{"type": "ChestKeySlot"}]},
    {"name": "holder", "children": [{"name": "key_1", "active": false, "components": [{"type": "ChestKeySlot"}]}]}
  ]
})";

// Fixture for bombs loaded from content. The files are shared by the whole suite and must not be
// changed by a test; the world, profile and host are new for each one.
class BombInfoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_temp = std::make_unique<engine::testing::TempDir>("bomb_info_test");
    s_dir = s_temp->path();
    WriteFile(s_dir / "bombs/test_bomb.json", kBomb);
    // The only themed body carrying a chest key, so choosing bigcity raises the key count from two
    // to three and shifts the numbers of the others.
    WriteFile(s_dir / "bodies/bigcity_body.json",
              R"({"name": "bigcity_body", "children": [{"name": "part"},
                  {"name": "body_key", "components": [{"type": "ChestKeySlot"}]}]})");
    for (const char* name : {"neon_body", "yakuza_body", "neon_lid", "wildwest_lid"}) {
      WriteFile(s_dir / "bodies" / (std::string(name) + ".json"), Body(name));
    }
    // The root name "variant" is what reports show after the swap, and the child "inner" lets a
    // test check the layer on a nested part.
    WriteFile(s_dir / "modules/variant.json",
              R"({"name": "variant", "children": [{"name": "inner"}], "components": [{"type": "BombTestModule"}]})");
  }
  static void TearDownTestSuite() { s_temp.reset(); }

  // The container has to be in place before a bomb is created, because BombInfo::Inject takes the
  // profile from it. Tests then change `user` before assembling, as the keys are sorted out during
  // assembly.
  void SetUp() override {
    container.BindSingle(user);
    world.SetContainer(&container);
    library = std::make_unique<engine::ContentLibrary>(world, s_dir);
  }

  // Returns the bomb as loaded, before any assembly, for tests that must change the template
  // first. A failed load reports the loader's first error.
  BombInfo& MakeBomb() {
    Object* root = library->Instantiate("bombs/test_bomb");
    EXPECT_NE(root, nullptr) << (library->errors().empty() ? "" : library->errors()[0].ToString());
    return *root->GetComponent<BombInfo>();
  }
  // Reads the `modules` list directly, so after assembly index 1 gives the module on "variant" and
  // no longer the one on module_b.
  static BombTestModule& ModuleAt(BombInfo& bomb, size_t index) {
    return *bomb.modules.at(index)->GetComponent<BombTestModule>();
  }
  /// Assembles with the fake host and lets the replaced parts go.
  BombInfo& Assemble(BombLevelContext level = {}) {
    BombInfo& bomb = MakeBomb();
    bomb.SetupModuleCompletion(level, host);
    // Replaced parts are destroyed at the end of the frame. Without this tick, Find could still
    // return the old "body" or "module_b", and child positions would be off.
    world.TickFrames(1);
    return bomb;
  }

  static std::unique_ptr<engine::testing::TempDir> s_temp;
  static fs::path s_dir;
  engine::World world;
  engine::Container container;
  User user;
  // Declared after `world`, so it is destroyed before the world it was built with.
  std::unique_ptr<engine::ContentLibrary> library;
  testing::FakeModuleHost host;
};
std::unique_ptr<engine::testing::TempDir> BombInfoTest::s_temp;
fs::path BombInfoTest::s_dir;

// ---- themed bodies -------------------------------------------------------------------------

struct BodyCase {
  Setting setting;
  const char* body;
  const char* lid;
};

TEST_F(BombInfoTest, ThemedBodyPartsFollowTheLevelSetting) {
  // Wildwest: the body has no variant, so the lid keeps its placeholder even though it has one.
  const BodyCase cases[] = {{Setting::Default, "body", "lid"},
                            {Setting::bigcity, "bigcity_body", "lid"},
                            {Setting::neon, "neon_body", "neon_lid"},
                            {Setting::wildwest, "body", "lid"},
                            {Setting::yakuza, "yakuza_body", "lid"}};
  for (const BodyCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.setting));
    BombInfo& bomb = Assemble({.settingType = c.setting});
    const Object& root = bomb.object();
    ASSERT_GE(root.childCount(), 2U);
    // Checking by child index also proves that a themed part takes its placeholder's place among
    // the siblings: the body stays first and the lid second.
    EXPECT_EQ(root.GetChild(0)->name, c.body);
    EXPECT_EQ(root.GetChild(1)->name, c.lid);
    // Clears the bomb away before the next case, so that the world holds one bomb at a time.
    world.Destroy(&bomb.object());
    world.TickFrames(1);
  }
}

TEST_F(BombInfoTest, ThemedBodyTakesThePlaceholderPoseAndLayerOnEveryPart) {
  BombInfo& bomb = Assemble({.settingType = Setting::neon});
  Object* body = bomb.object().Find("neon_body");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(bomb.object().Find("body"), nullptr);
  EXPECT_EQ(body->transform().localPosition(), Vec3(0, 1, 0));
  EXPECT_EQ(body->transform().localScale(), Vec3(2.0F));
  // Angles get a tolerance because they are worked back from a quaternion; position and scale are
  // compared exactly.
  EXPECT_NEAR(body->transform().localEulerAngles().y, 90.0F, 1e-3F);
  EXPECT_EQ(body->layer(), engine::layers::kBomb);
  EXPECT_EQ(body->Find("part")->layer(), engine::layers::kBomb);
  EXPECT_EQ(bomb.object().Find("neon_lid")->layer(), engine::layers::kBomb);
}

// ---- rule variants ----------------------------------------------------------------------------

TEST_F(BombInfoTest, AllowedRuleVariantReplacesTheModuleBeforeItIsWired) {
  BombInfo& bomb = Assemble();
  EXPECT_EQ(bomb.object().Find("module_b"), nullptr);
  Object* variant = bomb.object().Find("variant");
  ASSERT_NE(variant, nullptr);
  ASSERT_EQ(bomb.Modules().size(), 2U);
  // The list entry must name the new object, since forwarding and reporting go through `modules`.
  EXPECT_EQ(&bomb.Modules()[1]->object(), variant);
  EXPECT_EQ(variant->transform().localPosition(), Vec3(1, 0, 0));
  EXPECT_EQ(variant->Find("inner")->layer(), engine::layers::kBomb);

  // The replacement, not the replaced module, reports to the controller.
  bomb.Modules()[1]->CompletedModule();
  EXPECT_EQ(host.completedModules, std::vector<std::string>{"variant"});
}

TEST_F(BombInfoTest, RefusedRuleVariantKeepsTheModule) {
  BombInfo& bomb = MakeBomb();
  // The rule has to be set before SetupModuleCompletion, which is where it is asked; that is why
  // this test does not use Assemble.
  bomb.object().Find("module_b")->GetComponent<BombTestRule>()->allow = false;
  bomb.SetupModuleCompletion({}, host);
  world.TickFrames(1);
  ASSERT_NE(bomb.object().Find("module_b"), nullptr);
  EXPECT_EQ(bomb.object().Find("variant"), nullptr);
  EXPECT_EQ(&bomb.Modules()[1]->object(), bomb.object().Find("module_b"));
}

// ---- chest keys -----------------------------------------------------------------------------------

TEST_F(BombInfoTest, KeysAreNumberedAndATakenKeyNeverReturns) {
  // Bomb 3 of level index 4: identifiers 4030 and 4031; 4030 was picked up before.
  user.GetUserModel().TakenKeys = {4030};
  BombInfo& bomb = Assemble({.currentLevel = 4});
  const std::vector<ChestKeySlot*> keys = bomb.Keys();
  ASSERT_EQ(keys.size(), 1U);
  EXPECT_EQ(keys[0]->object().name, "key_1");
  // Removing key_0 does not renumber key_1: it keeps position 1, giving 1 + 3 * 10 + 4 * 1000 =
  // 4031. Otherwise it would inherit the identifier of a key already taken.
  EXPECT_EQ(keys[0]->ID, 4031);
}

TEST_F(BombInfoTest, KeysCountInactiveOnesInHierarchyOrder) {
  BombInfo& bomb = Assemble({.currentLevel = 0});
  const std::vector<ChestKeySlot*> keys = bomb.Keys();
  ASSERT_EQ(keys.size(), 2U);
  EXPECT_EQ(keys[0]->ID, 30);
  EXPECT_EQ(keys[1]->ID, 31);
  EXPECT_FALSE(keys[1]->object().activeSelf());
}

TEST_F(BombInfoTest, KeysOfThemedBodiesAreNumberedWhereTheBodyStands) {
  BombInfo& bomb = Assemble({.settingType = Setting::bigcity});
  const std::vector<ChestKeySlot*> keys = bomb.Keys();
  ASSERT_EQ(keys.size(), 3U);
  EXPECT_EQ(keys[0]->object().name, "body_key");
  // The themed body is child 0, so its key comes first and gets 0 + 30, while key_0 becomes 31 and
  // key_1 becomes 32. This relies on bodies being swapped before keys are numbered.
  EXPECT_EQ(keys[0]->ID, 30);
  EXPECT_EQ(keys[2]->ID, 32);
}

TEST_F(BombInfoTest, AFullKeySetLeavesNoKeyOnTheBomb) {
  struct Case {
    double held;
    size_t keysLeft;
  };
  // With a full set of 3, holding exactly 3 or more removes both keys, while 2 leaves both. The
  // case of 3 pins the boundary as inclusive.
  for (const Case c : {Case{3.0, 0U}, Case{4.0, 0U}, Case{2.0, 2U}}) {
    SCOPED_TRACE(c.held);
    // Without this the profile would still hold the previous case's keys.
    user.GetUserModel().Items.clear();
    user.AddItem(std::make_shared<KeysCurrency>(c.held, 3));
    BombInfo& bomb = Assemble({.maxKeys = 3});
    EXPECT_EQ(bomb.Keys().size(), c.keysLeft);
    world.Destroy(&bomb.object());
    world.TickFrames(1);
  }
}

// ---- completion wiring ---------------------------------------------------------------------------------

TEST_F(BombInfoTest, ModulesReportToTheHostAndToCallbacks) {
  BombInfo& bomb = Assemble();
  ModuleAt(bomb, 0).CompletedModule();
  ModuleAt(bomb, 0).FailedModule();
  EXPECT_EQ(host.completedModules, std::vector<std::string>{"module_a"});
  EXPECT_EQ(host.failedModules, std::vector<std::string>{"module_a"});
  EXPECT_EQ(ModuleAt(bomb, 0).host(), &host);

  std::vector<std::string> heard;
  BombInfo& other = MakeBomb();
  other.SetupModuleCompletion(
      {}, [&](ModuleClass& m) { heard.push_back("ok " + m.object().name); },
      [&](ModuleClass& m) { heard.push_back("failed " + m.object().name); });
  ModuleAt(other, 0).CompletedModule();
  // No frame has passed for this bomb, yet index 1 already answers as "variant": the list is
  // updated during setup and only the old object's destruction waits.
  ModuleAt(other, 1).FailedModule();
  EXPECT_EQ(heard, (std::vector<std::string>{"ok module_a", "failed variant"}));
}

TEST_F(BombInfoTest, TimeOverAndGameOverReachEveryModule) {
  BombInfo& bomb = Assemble();
  bomb.TimeOver();
  bomb.GameOver();
  bomb.GameOver();
  // GameOver was called twice and is counted twice, so the bomb forwards each call and does not
  // filter repeats.
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(ModuleAt(bomb, i).timeOverCalls, 1);
    EXPECT_EQ(ModuleAt(bomb, i).gameOverCalls, 2);
  }
}

TEST_F(BombInfoTest, DeactivatingStopsModulesDisconnectsCloseUpsAndRemovesKeys) {
  BombInfo& bomb = Assemble();
  bomb.DeactivateModules();
  world.TickFrames(1);
  EXPECT_EQ(ModuleAt(bomb, 0).deactivateCalls, 1);
  EXPECT_TRUE(bomb.Keys().empty());
  // The request goes through the module, whose link to the bomb has been cut, so the bomb must
  // stay at the origin.
  ModuleAt(bomb, 0).ApplyPosition(Vec3(5, 5, 5), 0.0F);
  EXPECT_EQ(bomb.transform().localPosition(), Vec3(0.0F));
}

// ---- close-ups ------------------------------------------------------------------------------------------

TEST_F(BombInfoTest, CloseUpMoveAndResetEndExactlyAtTheRestingPose) {
  BombInfo& bomb = Assemble();
  auto* animator = bomb.object().AddComponent<engine::Animator>();
  const Vec3 rest(0.3F, -0.7F, 0.1F);
  const Quat restRotation = engine::QuatFromEulerDegrees(Vec3(10, 20, 30));
  // The resting pose is set before the first request because ApplyPosition remembers the position
  // it finds at that moment.
  bomb.transform().SetLocalPosition(rest);
  bomb.transform().SetLocalRotation(restRotation);

  // Requests arrive through a module, as in play.
  ModuleAt(bomb, 0).ApplyPosition(Vec3(1, 2, 3), 0.5F);
  ModuleAt(bomb, 0).ApplyRotation(Vec3(0, 90, 0), 0.5F);
  EXPECT_FALSE(animator->enabled());
  // Thirty frames make up the 0.5 second move, so 15 frames is the midpoint: x is (0.3 + 1) / 2 =
  // 0.65.
  world.TickFrames(15);
  const Vec3 halfway = bomb.transform().localPosition();
  EXPECT_NEAR(halfway.x, (rest.x + 1.0F) / 2, 1e-4F);
  EXPECT_NEAR(halfway.y, (rest.y + 2.0F) / 2, 1e-4F);
  world.TickFrames(15);
  EXPECT_EQ(bomb.transform().localPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(bomb.bombPosition(), rest);

  ModuleAt(bomb, 0).ResetPosition(0.5F);
  // ResetPosition restores only the position, so the turn back is a separate request with the
  // rotation the test kept.
  bomb.ApplyRotation(restRotation, 0.5F);
  world.TickFrames(29);
  EXPECT_FALSE(animator->enabled()) << "the animator waits for the reset to end";
  world.TickFrames(1);
  EXPECT_TRUE(animator->enabled());
  EXPECT_EQ(bomb.transform().localPosition(), rest);
  EXPECT_EQ(bomb.transform().localRotation(), restRotation);
  EXPECT_FALSE(bomb.isMoving());
  EXPECT_FALSE(bomb.isTurning());
}

TEST_F(BombInfoTest, CloseUpTurnLocksRotationUntilItEndsWhateverThePositionMoveDoes) {
  BombInfo& bomb = Assemble();
  EXPECT_TRUE(bomb.CanRotate());
  // The move lasts 120 frames and the turn 30, so at frame 30 the turn is over while the move
  // still runs. CanRotate must follow the turn alone.
  bomb.ApplyPosition(Vec3(0, 1, 0), 2.0F);
  const Quat target = engine::QuatFromEulerDegrees(Vec3(0, 0, 45));
  bomb.ApplyRotation(target, 0.5F);
  EXPECT_FALSE(bomb.CanRotate());
  world.TickFrames(29);
  EXPECT_FALSE(bomb.CanRotate());
  world.TickFrames(1);
  EXPECT_EQ(bomb.transform().localRotation(), target);
  EXPECT_TRUE(bomb.CanRotate());
  EXPECT_TRUE(bomb.isMoving());
}

TEST_F(BombInfoTest, ANewMoveReplacesTheRunningOne) {
  BombInfo& bomb = Assemble();
  bomb.ApplyPosition(Vec3(10, 0, 0), 1.0F);
  world.TickFrames(30);
  bomb.ApplyPosition(Vec3(0, 4, 0), 0.25F);
  // Long enough for both moves to have finished. Had the first kept running, it would have ended
  // after the second and left the bomb at x = 10.
  world.TickFrames(60);
  EXPECT_EQ(bomb.transform().localPosition(), Vec3(0, 4, 0));
}

TEST_F(BombInfoTest, AnUnfinishedModuleThatLocksRotationStopsTurning) {
  BombInfo& bomb = Assemble();
  ModuleAt(bomb, 0).LockRotation(true);
  EXPECT_FALSE(bomb.CanRotate());
  // Completion alone frees the rotation; the module's own lock is not released by the test.
  ModuleAt(bomb, 0).CompletedModule();
  EXPECT_TRUE(bomb.CanRotate());
}

TEST_F(BombInfoTest, DeactivatingStopsARunningTurn) {
  BombInfo& bomb = Assemble();
  bomb.ApplyRotation(engine::QuatFromEulerDegrees(Vec3(0, 0, 45)), 1.0F);
  // Called with the turn still running. The lock must go with it, or the bomb could not be turned
  // again.
  bomb.DeactivateModules();
  EXPECT_TRUE(bomb.CanRotate());
  const Quat stopped = bomb.transform().localRotation();
  world.TickFrames(60);
  EXPECT_EQ(bomb.transform().localRotation(), stopped);
}

// ---- snapping -------------------------------------------------------------------------------------------------

class BombSnapTest : public ::testing::Test {
 protected:
  // The only mesh is 0.6 high and sits 5 units above the bomb's root, while the table point is at
  // height 1.
  void SetUp() override {
    Object* root = world.CreateObject("bomb");
    bomb = root->AddComponent<BombInfo>();
    Object* box = world.CreateObject("case", root);
    box->AddComponent<engine::MeshRenderer>()->mesh.size = Vec3(2.0F, 0.6F, 1.0F);
    box->transform().SetLocalPosition(Vec3(0, 5, 0));
    tag = world.CreateObject("snap_point", root);
    tag->transform().SetLocalPosition(Vec3(0.5F, -0.25F, 1.0F));
    table = world.CreateObject("table");
    table->transform().SetPosition(Vec3(3, 1, -2));
  }
  engine::World world;
  BombInfo* bomb = nullptr;
  Object* tag = nullptr;
  Object* table = nullptr;
};

TEST_F(BombSnapTest, BoundsSnapRaisesTheBombByHalfItsHeight) {
  bomb->m_snapType = SnapToTableType::Bounds;
  bomb->SnapToTable(*table);
  const Vec3 p = bomb->transform().position();
  EXPECT_NEAR(p.x, 3.0F, 1e-5F);
  // Table height 1 plus half of 0.6 gives 1.3; the mesh's offset of 5 within the bomb does not
  // enter.
  EXPECT_NEAR(p.y, 1.3F, 1e-5F);
  EXPECT_NEAR(p.z, -2.0F, 1e-5F);
}

TEST_F(BombSnapTest, BoundsSnapForgetsPartsThatWereDestroyed) {
  bomb->m_snapType = SnapToTableType::Bounds;
  Object* lid = world.CreateObject("lid", &bomb->object());
  lid->AddComponent<engine::MeshRenderer>()->mesh.size = Vec3(1.0F, 4.0F, 1.0F);
  // This first snap runs while the lid exists, so renderers remembered from it would include one
  // that is destroyed before the second snap.
  bomb->SnapToTable(*table);
  EXPECT_GT(bomb->transform().position().y, 2.0F) << "the tall part counts while it is there";
  // The part goes (a taken key, a removed part); the next snap measures what is left.
  world.Destroy(lid);
  world.TickFrames(1);
  bomb->SnapToTable(*table);
  EXPECT_NEAR(bomb->transform().position().y, 1.3F, 1e-5F);
}

TEST_F(BombSnapTest, CustomTagLandsOnTheTablePoint) {
  bomb->m_snapType = SnapToTableType::CustomTag;
  bomb->m_customSnapTag = tag;
  // Rotation and scale make the tag's local offset differ from its world offset. Scaled by 2 its
  // height is -0.5, so the bomb's root must end at 1.5 for the tag to land at 1.
  bomb->transform().SetLocalRotation(engine::QuatFromEulerDegrees(Vec3(0, 90, 0)));
  bomb->transform().SetLocalScale(Vec3(2.0F));
  bomb->SnapToTable(*table);
  const Vec3 landed = tag->transform().position();
  EXPECT_NEAR(landed.x, 3.0F, 1e-4F);
  EXPECT_NEAR(landed.y, 1.0F, 1e-4F);
  EXPECT_NEAR(landed.z, -2.0F, 1e-4F);
}

TEST_F(BombSnapTest, CustomTagWithoutAPointSnapsByBoundsAndUnknownTypesDoNothing) {
  bomb->m_snapType = SnapToTableType::CustomTag;
  // No tag is assigned here, so the result is the 1.3 of a bounds snap.
  bomb->SnapToTable(*table);
  EXPECT_NEAR(bomb->transform().position().y, 1.3F, 1e-5F);

  bomb->transform().SetPosition(Vec3(9, 9, 9));
  // A value outside the known snap types must leave the bomb where it stands, at (9, 9, 9).
  bomb->m_snapType = static_cast<SnapToTableType>(7);
  bomb->SnapToTable(*table);
  EXPECT_EQ(bomb->transform().position(), Vec3(9, 9, 9));
}

}  // namespace
}  // namespace game
