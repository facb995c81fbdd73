/*
 * Exercises ContentLibrary by writing small JSON files into a temporary content directory, loading
 * them and comparing the resulting objects, references and error records. Two test components and
 * one plain struct register their field names, so JSON keys in the test files land in members that
 * the tests can read back. The fixture holds one world and one library per test, and files must be
 * written before the library is asked for them. Scenes also need InstallSceneBuilder first,
 * because they are requested through the world. Good input is checked for resolved references and
 * independent copies, bad input through a table of files with the expected file, JSON path and
 * message.
 */
#include "engine/content/content_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/testing/temp_dir.h"

namespace content_test {
// Idle is the default in both Probe and LevelConfig, so a file that says "Armed" or "Exploded"
// produces a visible change.
enum class Mode { Idle, Armed, Exploded };
}  // namespace content_test
// These strings are the spellings content files use: "mode": "Armed" reads as Mode::Armed, while a
// name outside the list, such as "Sleeping", is an error on that field.
DEFUSE_ENUM_NAMES(content_test::Mode, {"Idle", content_test::Mode::Idle}, {"Armed", content_test::Mode::Armed},
                  {"Exploded", content_test::Mode::Exploded});

namespace content_test {

using engine::Color;
using engine::Component;
using engine::ContentError;
using engine::ContentLibrary;
using engine::Object;
using engine::Ref;
using engine::Vec3;
using engine::World;
namespace fs = std::filesystem;

// Gives references a second component type to select. A Ref<Marker> field written as "#lamp"
// resolves to the Marker on that object, and loading fails if the object has none.
struct Marker : Component {
  DEFUSE_COMPONENT(Marker)
 public:
  std::string note;
  template <typename T>
  static void DescribeFields(T& t) {
    // The string is the JSON key, and it is what an override must use as well, as in "Marker":
    // {"note": "green"}.
    t("note", &Marker::note);
  }
};

/// Carries one field of every kind content can hold.
struct Probe : Component {
  DEFUSE_COMPONENT(Probe)
 public:
  float speed = 1.0F;
  // The prefab override test relies on this zero: it overrides count to 7 in one instance and then
  // expects the template to still hold 0.
  int count = 0;
  std::string label;
  Vec3 offset{0.0F};
  Color tint = Color::White();
  Mode mode = Mode::Idle;
  std::vector<int> codes;
  // Written as "#" plus an object path inside the same file. In a template the path starts below
  // the root and "#" alone is the root; in a scene it starts with the name of a root object.
  Ref<Object> target;
  // A component reference uses the same object path, and the field's type picks the component. The
  // type may also be spelled out, as in "#bomb/lid:Probe"; naming a different one, such as
  // "#:Marker", is rejected.
  Ref<Probe> peer;
  Ref<Marker> marker;
  // Written with "@" and a resource path. It points at the shared dormant template itself, not at
  // a copy of it.
  Ref<Object> prefab;
  // List elements resolve one by one, and a bad one is reported with its index: in ["#", "#gone"]
  // the error path ends in /targets/1.
  std::vector<Ref<Object>> targets;
  // Counts Awake calls so that tests can tell a live copy (1) from a dormant template or an
  // inactive object (0). It is left out of DescribeFields because it is runtime state, not
  // content.
  int awakes = 0;
  template <typename T>
  static void DescribeFields(T& t) {
    // A key in a component's JSON has to match one of these names; otherwise the load fails with
    // an unknown field error. "enabled" is accepted too although it is not listed, since it
    // belongs to components in general.
    t("speed", &Probe::speed)("count", &Probe::count)("label", &Probe::label)("offset", &Probe::offset)(
        "tint", &Probe::tint)("mode", &Probe::mode)("codes", &Probe::codes)("target", &Probe::target)(
        "peer", &Probe::peer)("marker", &Probe::marker)("prefab", &Probe::prefab)("targets", &Probe::targets);
  }
  // Runs once when the object becomes active in a live scene, even if the component itself is
  // disabled.
  void Awake() override { ++awakes; }
};

/// A configuration object read as a data asset.
struct LevelConfig {
  // The bad asset cases write 5 here and then expect 1, so the default must differ from the value
  // in those files.
  int level = 1;
  float time = 60.0F;
  std::string bombName;
  Mode mode = Mode::Idle;
  // A data asset has no object tree, so "#..." is an error in this field. Only the "@path" form
  // works, and reading it loads the named template.
  Ref<Object> bomb;
  std::vector<int> codes;
  template <typename T>
  static void DescribeFields(T& t) {
    t("level", &LevelConfig::level)("time", &LevelConfig::time)("bombName", &LevelConfig::bombName)(
        "mode", &LevelConfig::mode)("bomb", &LevelConfig::bomb)("codes", &LevelConfig::codes);
  }
};

}  // namespace content_test

// Registration takes place at global scope and sets the short names that files use in "type" and
// "$asset". Without it the name is unknown to the library, as "Nope" and "Mystery" are in the
// tests below.
DEFUSE_COMPONENT_TYPE_NAMED(content_test::Marker, "Marker")
DEFUSE_COMPONENT_TYPE_NAMED(content_test::Probe, "Probe")
DEFUSE_ASSET_TYPE_NAMED(content_test::LevelConfig, "LevelConfig")

namespace content_test {
namespace {

// GoogleTest builds a new fixture for each test, so templates, recorded errors and loaded scenes
// do not carry over from one test to the next.
class ContentTest : public ::testing::Test {
 protected:
  // Takes a path relative to the content directory, including the extension, whereas the library
  // is asked for the same file without ".json".
  void Write(const std::string& relative, const std::string& text) const {
    const fs::path full = dir / relative;
    fs::create_directories(full.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // library reads it. An existing file is truncated, which lets a test rewrite the same path.
    std::ofstream(full) << text;
  }

  /// The first recorded error in `file`, or nullptr.
  const ContentError* ErrorIn(const std::string& file) const {
    // The result points into the library's own error list. Use it before the next load or
    // ClearErrors, either of which may change that list and leave the pointer dangling.
    for (const auto& e : library.errors()) {
      if (e.file == file) return &e;
    }
    return nullptr;
  }

  // The declaration order matters: dir is read from temp, and library takes both world and dir.
  // Destruction runs in reverse, so the library goes before the world whose address it holds.
  engine::testing::TempDir temp{"defuse_content"};
  fs::path dir = temp.path();
  World world;
  ContentLibrary library{world, dir};
};

// The wire prefab: a marker on the root and a tip whose references point inside the prefab.
constexpr const char* kWire = R"({
  "name": "wire",
  "components": [{"type": "Marker", "note": "wire"}],
  "children": [
    {"name": "tip", "components": [{"type": "Probe", "speed": 1, "target": "#", "peer": "#tip", "marker": "#"}]}
  ]
})";

TEST_F(ContentTest, SceneLoadsThroughTheWorldWithEveryKindOfField) {
  // Covers the alternative spellings side by side. A layer is a name or a number, a scale is one
  // number for all axes or three, and a rotation is three Euler angles in degrees or four
  // quaternion components. References point forward to objects that appear later in the text, so
  // they can only be resolved once the whole tree exists.
  Write("scenes/Sandbox.json", R"({"objects": [
    {"name": "bomb", "tag": "Bomb", "layer": "Bomb", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
     "components": [{"type": "Probe", "speed": 2.5, "count": 3, "label": "main", "offset": [1, 0, 0],
                     "tint": "#ff000080", "mode": "Armed", "codes": [4, 5, 6],
                     "target": "#bomb/lid", "peer": "#bomb/lid:Probe", "marker": "#lamp",
                     "targets": ["#bomb/lid", "#lamp", "#bomb"]}],
     "children": [{"name": "lid", "active": false, "layer": 9, "rotation": [0, 0, 0, 1],
                   "components": [{"type": "Probe", "enabled": false}]}]},
    // Comments are allowed in authored files.
    {"name": "lamp", "scale": [1, 2, 3], "components": [{"type": "Marker", "note": "on"}]}
  ]})");
  library.InstallSceneBuilder();

  engine::Scene* scene = world.LoadScene("Sandbox");
  // The check for an empty list keeps front() from being called on an empty vector if the load
  // fails without recording an error.
  ASSERT_NE(scene, nullptr) << (library.errors().empty() ? "" : library.errors().front().ToString());
  EXPECT_TRUE(library.errors().empty());
  // Only bomb and lamp count, since lid is a child of bomb.
  ASSERT_EQ(scene->rootCount(), 2U);
  EXPECT_EQ(world.activeScene(), scene);

  Object* bomb = world.Find("bomb");
  Object* lid = world.Find("bomb/lid");
  Object* lamp = world.Find("lamp");
  ASSERT_TRUE(bomb && lid && lamp);
  EXPECT_EQ(bomb->tag, "Bomb");
  EXPECT_EQ(bomb->layer(), engine::layers::kBomb);
  EXPECT_EQ(lid->layer(), 9);
  EXPECT_EQ(bomb->transform().localPosition(), Vec3(1, 2, 3));
  // For unit quaternions a dot product of 1 means the same rotation, so this tolerates rounding
  // that an exact comparison would not.
  EXPECT_NEAR(glm::dot(bomb->transform().localRotation(), engine::QuatFromEulerDegrees({0, 90, 0})), 1.0F, 1e-5F);
  EXPECT_EQ(bomb->transform().localScale(), Vec3(2.0F));
  EXPECT_EQ(lamp->transform().localScale(), Vec3(1, 2, 3));
  EXPECT_FALSE(lid->activeSelf());

  auto* probe = bomb->GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_FLOAT_EQ(probe->speed, 2.5F);
  EXPECT_EQ(probe->count, 3);
  EXPECT_EQ(probe->label, "main");
  EXPECT_EQ(probe->offset, Vec3(1, 0, 0));
  // The last two hex digits are alpha: 80 is 128, which gives 128/255, about 0.502. Comparing the
  // hex forms avoids comparing rounded floats.
  EXPECT_EQ(probe->tint.ToHex(), Color(1, 0, 0, 128.0F / 255.0F).ToHex());
  EXPECT_EQ(probe->mode, Mode::Armed);
  EXPECT_EQ(probe->codes, (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(probe->target.get(), lid);
  // "#bomb/lid:Probe" and the plain "#lamp" below reach a component in two ways: by naming its
  // type, or by leaving the choice to the field's type.
  EXPECT_EQ(probe->peer.get(), lid->GetComponent<Probe>());
  EXPECT_EQ(probe->marker.get(), lamp->GetComponent<Marker>());
  ASSERT_EQ(probe->targets.size(), 3U);
  EXPECT_EQ(probe->targets[0].get(), lid);
  EXPECT_EQ(probe->targets[1].get(), lamp);
  EXPECT_EQ(probe->targets[2].get(), bomb);

  // The scene is live: active components are awake, the inactive child's are not, and the
  // disabled flag survives the load.
  EXPECT_TRUE(bomb->isLive());
  EXPECT_EQ(probe->awakes, 1);
  EXPECT_EQ(lid->GetComponent<Probe>()->awakes, 0);
  EXPECT_FALSE(lid->GetComponent<Probe>()->enabled());
  EXPECT_EQ(lamp->GetComponent<Marker>()->note, "on");
}

TEST_F(ContentTest, ReferencesReachIntoNestedPrefabInstances) {
  Write("modules/wire.json", kWire);
  // One prefab is used twice under different names. The names are what keep the paths
  // panel/red/tip and panel/blue/tip apart.
  Write("modules/panel.json", R"({"name": "panel", "children": [
    {"prefab": "modules/wire", "name": "red"},
    {"prefab": "modules/wire", "name": "blue"}
  ]})");
  // The child gives no name, so it keeps "panel" from its own file, and that is the name the paths
  // use. They start below the root: "#panel/red", not "#bomb/panel/red".
  Write("bombs/bomb.json", R"({"name": "bomb",
    "components": [{"type": "Probe", "target": "#panel/red/tip", "peer": "#panel/blue/tip:Probe",
                    "marker": "#panel/red", "prefab": "@modules/wire",
                    "targets": ["#panel/red", "#panel/blue/tip", "#"]}],
    "children": [{"prefab": "modules/panel"}]})");

  Object* bomb = library.LoadTemplate("bombs/bomb");
  ASSERT_NE(bomb, nullptr) << (library.errors().empty() ? "" : library.errors().front().ToString());
  EXPECT_FALSE(bomb->isLive()) << "templates stay dormant";
  // Dormant templates live in a scene of their own, apart from the loaded ones.
  EXPECT_EQ(bomb->scene(), &world.templates());
  Object* red = bomb->Find("panel/red");
  Object* blue = bomb->Find("panel/blue");
  ASSERT_TRUE(red && blue);

  auto* probe = bomb->GetComponent<Probe>();
  EXPECT_EQ(probe->target.get(), red->Find("tip"));
  EXPECT_EQ(probe->peer.get(), blue->Find("tip")->GetComponent<Probe>());
  EXPECT_EQ(probe->marker.get(), red->GetComponent<Marker>());
  // Asking for the template again returns the cached object, so comparing pointers proves that the
  // "@" reference and LoadTemplate share one tree.
  EXPECT_EQ(probe->prefab.get(), library.LoadTemplate("modules/wire"));
  ASSERT_EQ(probe->targets.size(), 3U);
  EXPECT_EQ(probe->targets[0].get(), red);
  EXPECT_EQ(probe->targets[1].get(), blue->Find("tip"));
  EXPECT_EQ(probe->targets[2].get(), bomb);

  // The prefab's own references were remapped into each instance, not left on the prefab.
  auto* redTip = red->Find("tip")->GetComponent<Probe>();
  EXPECT_EQ(redTip->target.get(), red);
  EXPECT_EQ(redTip->marker.get(), red->GetComponent<Marker>());
  EXPECT_EQ(redTip->peer.get(), redTip);
  EXPECT_EQ(blue->Find("tip")->GetComponent<Probe>()->target.get(), blue);
}

TEST_F(ContentTest, PrefabNodeKeysAndOverridesApplyToTheInstanceOnly) {
  Write("modules/wire.json", kWire);
  Write("modules/panel.json", R"({"name": "panel", "children": [{"prefab": "modules/wire", "name": "red"}]})");
  // Override keys are object paths inside the instance: "" is its root, "tip" a child, and
  // "red/tip" reaches through a nested prefab. The first override renames tip to point, and the
  // second child refers to it as "#green/point". References therefore have to be resolved after
  // renames are applied, or that path would find nothing.
  Write("bombs/bomb.json", R"({"name": "bomb", "children": [
    {"prefab": "modules/wire", "name": "green", "tag": "Wire", "position": [1, 0, 0],
     "overrides": {
       "": {"components": {"Marker": {"note": "green"}}},
       "tip": {"active": false, "position": [0, 1, 0], "name": "point",
               "components": {"Probe": {"speed": 9, "enabled": false, "target": "#green"}}}
     },
     "components": [{"type": "Probe", "label": "extra"}],
     "children": [{"name": "sticker"}]},
    {"prefab": "modules/panel", "overrides": {"red/tip": {"components": {"Probe": {"count": 7, "peer": "#green/point"}}}}}
  ]})");

  Object* bomb = library.LoadTemplate("bombs/bomb");
  ASSERT_NE(bomb, nullptr) << (library.errors().empty() ? "" : library.errors().front().ToString());
  Object* green = bomb->Find("green");
  ASSERT_NE(green, nullptr);
  EXPECT_EQ(green->tag, "Wire");
  EXPECT_EQ(green->transform().localPosition(), Vec3(1, 0, 0));
  EXPECT_EQ(green->GetComponent<Marker>()->note, "green");
  EXPECT_EQ(green->GetComponent<Probe>()->label, "extra") << "a prefab node's components are added to the instance";
  // One child is the prefab's own tip, now named point, and the other is the added sticker.
  ASSERT_EQ(green->childCount(), 2U);
  EXPECT_EQ(green->GetChild(1)->name, "sticker") << "a prefab node's children come after the prefab's";

  Object* point = green->Find("point");
  ASSERT_NE(point, nullptr) << "the override renamed the tip";
  EXPECT_FALSE(point->activeSelf());
  EXPECT_EQ(point->transform().localPosition(), Vec3(0, 1, 0));
  auto* pointProbe = point->GetComponent<Probe>();
  EXPECT_FLOAT_EQ(pointProbe->speed, 9.0F);
  EXPECT_FALSE(pointProbe->enabled());
  EXPECT_EQ(pointProbe->target.get(), green) << "references in overrides are paths in the overriding file";
  EXPECT_EQ(pointProbe->marker.get(), green->GetComponent<Marker>()) << "fields not overridden keep the prefab's";

  auto* deep = bomb->Find("panel/red/tip")->GetComponent<Probe>();
  EXPECT_EQ(deep->count, 7) << "overrides reach into prefabs nested in prefabs";
  EXPECT_EQ(deep->peer.get(), pointProbe);

  // The prefabs themselves are untouched.
  Object* wire = library.LoadTemplate("modules/wire");
  // LoadTemplate returns the same cached tree that the instances were copied from, so a leaked
  // override would show up here.
  EXPECT_EQ(wire->GetComponent<Marker>()->note, "wire");
  EXPECT_EQ(wire->Find("tip")->GetComponent<Probe>()->speed, 1.0F);
  EXPECT_TRUE(wire->Find("tip")->activeSelf());
  EXPECT_EQ(library.LoadTemplate("modules/panel")->Find("red/tip")->GetComponent<Probe>()->count, 0);
}

TEST_F(ContentTest, InstancesOfATemplateAreIndependentCopies) {
  Write("modules/wire.json", kWire);
  Object* wire = library.LoadTemplate("modules/wire");
  ASSERT_NE(wire, nullptr);
  EXPECT_EQ(library.LoadTemplate("modules/wire"), wire) << "parsed and built once";
  fs::remove(dir / "modules/wire.json");  // instantiating must not read the file again

  // Created straight in the world, so it is live and the copy placed under it wakes up as well.
  Object* holder = world.CreateObject("holder");
  Object* a = library.Instantiate("modules/wire", holder);
  Object* b = library.Instantiate("modules/wire");
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(library.errors().empty());
  EXPECT_EQ(a->parent(), holder);
  EXPECT_TRUE(a->isLive() && b->isLive());

  auto* tipA = a->Find("tip")->GetComponent<Probe>();
  auto* tipB = b->Find("tip")->GetComponent<Probe>();
  // The template's "#" meant its own root. Each copy has to point at its own root instead, or
  // changing one wire would act on another.
  EXPECT_EQ(tipA->target.get(), a);
  EXPECT_EQ(tipB->target.get(), b);
  EXPECT_EQ(tipA->peer.get(), tipA);
  EXPECT_EQ(tipB->marker.get(), b->GetComponent<Marker>());
  EXPECT_EQ(tipA->awakes, 1);
  EXPECT_EQ(wire->Find("tip")->GetComponent<Probe>()->awakes, 0) << "the template never comes to life";

  tipA->speed = 5;
  a->GetComponent<Marker>()->note = "changed";
  EXPECT_FLOAT_EQ(tipB->speed, 1.0F);
  EXPECT_EQ(b->GetComponent<Marker>()->note, "wire");
  EXPECT_EQ(wire->GetComponent<Marker>()->note, "wire");

  world.Destroy(a);
  EXPECT_EQ(tipB->target.get(), b) << "destroying one copy leaves the other intact";
  EXPECT_NE(library.Instantiate("modules/wire"), nullptr) << "the template outlives its copies";
}

TEST_F(ContentTest, ComponentsDisabledInATemplateArriveDisabled) {
  Write("d.json", R"({"name": "d", "components": [{"type": "Probe", "enabled": false}, {"type": "Marker"}]})");
  Object* holder = world.CreateObject("holder");
  // The parent is switched off before the copy is made, so the copy is never active in the
  // hierarchy and its Awake does not run.
  holder->SetActive(false);
  Object* inactive = library.Instantiate("d", holder);
  Object* live = library.Instantiate("d");
  ASSERT_TRUE(inactive && live);
  auto* probe = live->GetComponent<Probe>();
  EXPECT_FALSE(probe->enabled());
  EXPECT_FALSE(probe->isActiveAndEnabled());
  EXPECT_EQ(probe->awakes, 1) << "a disabled component is still awoken";
  EXPECT_EQ(inactive->GetComponent<Probe>()->awakes, 0) << "nothing wakes under an inactive parent";
  // The object was already active, so enabling the component is the only thing missing for
  // isActiveAndEnabled.
  probe->SetEnabled(true);
  EXPECT_TRUE(probe->isActiveAndEnabled());
}

// ---- bad input ---------------------------------------------------------------------------

struct BadInput {
  // Becomes the last part of the test name, so it must be unique and limited to letters, digits
  // and underscores.
  const char* name;
  // Pairs of relative path and file text, written before the load. An empty list tests a path for
  // which there is no file.
  std::vector<std::pair<std::string, std::string>> files;
  /// "template:path" or "scene:Name".
  std::string load;
  // The file expected to carry the error, which need not be the one loaded: in PrefabCycle the
  // load asks for a, but the reference that closes the loop is in b.json.
  std::string file;
  // Compared exactly, except that an empty string stands for a path too long to spell out, of
  // which only the beginning is checked.
  std::string jsonPath;
  // A fragment that must occur somewhere in the message, so the rest of the wording may change.
  std::string message;
};

// Builds a chain of depth + 1 nodes. Nested(1) gives {"name": "x", "children": [{"name": "x"}]}.
// Each step adds an array and an object, so Nested(200) is 401 JSON levels deep. That stays under
// the parser limit of 512, and the limit on object nodes is the one that triggers.
std::string Nested(int depth) {
  std::string text = R"({"name": "x")";
  for (int i = 0; i < depth; ++i) text += R"(, "children": [{"name": "x")";
  for (int i = 0; i < depth; ++i) text += "}]";
  return text + "}";
}

const std::vector<BadInput>& BadInputs() {
  // Built on the first call, so it does not depend on the order of static initialisation. Error
  // paths are JSON pointers built from the keys: an override of the root has the key "", which
  // leaves an empty segment, as in /children/0/overrides//components/Probe. Problems with the file
  // as a whole, such as bad syntax or a missing file, use "/". When adding a case, make sure the
  // expected error is the first one recorded for its file, since only that one is compared.
  static const std::vector<BadInput> cases = {
      {"MalformedJson",
       {{"t.json", "{\n  \"name\": \"a\",\n  \"children\": [\n}"}},
       "template:t",
       "t.json",
       "/",
       "line 4"},
      {"NotAnObjectNode", {{"t.json", "[1, 2]"}}, "template:t", "t.json", "/", "expected an object node"},
      {"UnknownNodeKey",
       {{"t.json", R"({"children": [{"name": "x", "colour": 1}]})"}},
       "template:t",
       "t.json",
       "/children/0/colour",
       "unknown key \"colour\""},
      {"UnknownComponent",
       {{"t.json", R"({"components": [{"type": "Nope"}]})"}},
       "template:t",
       "t.json",
       "/components/0/type",
       "unknown component \"Nope\""},
      {"ComponentWithoutType",
       {{"t.json", R"({"components": [{"speed": 1}]})"}},
       "template:t",
       "t.json",
       "/components/0",
       "needs a \"type\""},
      {"UnknownField",
       {{"t.json", R"({"components": [{"type": "Probe", "bogus": 1}]})"}},
       "template:t",
       "t.json",
       "/components/0/bogus",
       "unknown field \"bogus\""},
      {"WrongValueType",
       {{"t.json", R"({"components": [{"type": "Probe", "speed": "fast"}]})"}},
       "template:t",
       "t.json",
       "/components/0/speed",
       "expected a number"},
      {"WrongTypeInList",
       {{"t.json", R"({"components": [{"type": "Probe", "codes": [1, "x"]}]})"}},
       "template:t",
       "t.json",
       "/components/0/codes/1",
       "expected a number"},
      {"UnknownEnumName",
       {{"t.json", R"({"components": [{"type": "Probe", "mode": "Sleeping"}]})"}},
       "template:t",
       "t.json",
       "/components/0/mode",
       "unknown enum value"},
      {"BadLayerName", {{"t.json", R"({"layer": "Lava"})"}}, "template:t", "t.json", "/layer", "unknown layer"},
      {"LayerOutOfRange", {{"t.json", R"({"layer": 32})"}}, "template:t", "t.json", "/layer", "0-31"},
      {"DanglingReference",
       {{"t.json", R"({"components": [{"type": "Probe", "target": "#nothing"}]})"}},
       "template:t",
       "t.json",
       "/components/0/target",
       "no object at \"nothing\""},
      {"DanglingReferenceInList",
       {{"t.json", R"({"components": [{"type": "Probe", "targets": ["#", "#gone"]}]})"}},
       "template:t",
       "t.json",
       "/components/0/targets/1",
       "dangling reference \"#gone\""},
      {"ReferenceWithoutHash",
       {{"t.json", R"({"components": [{"type": "Probe", "target": "lid"}]})"}},
       "template:t",
       "t.json",
       "/components/0/target",
       "expected a reference"},
      {"ComponentMissingAtReference",
       {{"t.json", R"({"components": [{"type": "Probe", "marker": "#"}]})"}},
       "template:t",
       "t.json",
       "/components/0/marker",
       "has no Marker"},
      {"ReferenceOfTheWrongComponentType",
       {{"t.json", R"({"components": [{"type": "Marker"}, {"type": "Probe", "peer": "#:Marker"}]})"}},
       "template:t",
       "t.json",
       "/components/1/peer",
       "a Marker is not a Probe"},
      {"ReferenceToUnknownComponentType",
       {{"t.json", R"({"components": [{"type": "Probe", "peer": "#:Nope"}]})"}},
       "template:t",
       "t.json",
       "/components/0/peer",
       "unknown component \"Nope\""},
      {"MissingFile", {}, "template:nope", "nope.json", "/", "does not exist"},
      {"PathOutsideTheContent", {}, "template:../secret", "../secret", "/", "not a valid resource path"},
      {"MissingPrefab",
       {{"t.json", R"({"children": [{"prefab": "gone"}]})"}},
       "template:t",
       "t.json",
       "/children/0/prefab",
       "prefab \"gone\" does not exist"},
      {"PrefabIncludingItself",
       {{"self.json", R"({"children": [{"prefab": "self"}]})"}},
       "template:self",
       "self.json",
       "/children/0/prefab",
       "includes itself: self -> self"},
      {"PrefabCycle",
       {{"a.json", R"({"children": [{"prefab": "b"}]})"}, {"b.json", R"({"children": [{"prefab": "a"}]})"}},
       "template:a",
       "b.json",
       "/children/0/prefab",
       "includes itself: a -> b -> a"},
      {"TemplateFieldNamingItself",
       {{"t.json", R"({"components": [{"type": "Probe", "prefab": "@t"}]})"}},
       "template:t",
       "t.json",
       "/components/0/prefab",
       "includes itself"},
      {"ErrorsInsideANestedPrefab",
       {{"w.json", R"({"components": [{"type": "Probe", "speed": []}]})"},
        {"t.json", R"({"children": [{"prefab": "w"}]})"}},
       "template:t",
       "w.json",
       "/components/0/speed",
       "expected a number"},
      {"OverridesWithoutPrefab",
       {{"t.json", R"({"overrides": {}})"}},
       "template:t",
       "t.json",
       "/overrides",
       "only to a node with a \"prefab\""},
      {"OverridePathMissing",
       {{"w.json", kWire}, {"t.json", R"({"children": [{"prefab": "w", "overrides": {"nope": {"active": false}}}]})"}},
       "template:t",
       "t.json",
       "/children/0/overrides/nope",
       "no object \"nope\""},
      {"OverrideOfAMissingComponent",
       {{"w.json", kWire},
        {"t.json", R"({"children": [{"prefab": "w", "overrides": {"": {"components": {"Probe": {"speed": 2}}}}}]})"}},
       "template:t",
       "t.json",
       "/children/0/overrides//components/Probe",
       "has no Probe"},
      {"OverrideUnknownKey",
       {{"w.json", kWire}, {"t.json", R"({"children": [{"prefab": "w", "overrides": {"tip": {"colour": 1}}}]})"}},
       "template:t",
       "t.json",
       "/children/0/overrides/tip/colour",
       "unknown override key"},
      {"OverrideNamingOneObjectTwice",
       {{"w.json", kWire},
        {"t.json", R"({"children": [{"prefab": "w", "overrides": {"tip": {"active": false}, "./tip": {}}}]})"}},
       "template:t",
       "t.json",
       "/children/0/overrides/tip",
       "names the same object as \"./tip\""},
      {"NestedTooDeep", {{"t.json", Nested(200)}}, "template:t", "t.json", "", "levels deep"},
      {"JsonNestedFarTooDeep",
       {{"t.json", R"({"name": "x", "extra": )" + std::string(100000, '[') + std::string(100000, ']') + "}"}},
       "template:t",
       "t.json",
       "/",
       "nested deeper than 512 levels"},
      {"MissingScene", {}, "scene:Nope", "scenes/Nope.json", "/", "no scene \"Nope\""},
      {"SceneWithoutObjects",
       {{"scenes/S.json", R"({"things": []})"}},
       "scene:S",
       "scenes/S.json",
       "/things",
       "unknown key \"things\""},
      {"SceneReferenceWithoutRoot",
       {{"scenes/S.json", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "target": "#"}]}]})"}},
       "scene:S",
       "scenes/S.json",
       "/objects/0/components/0/target",
       "starts with the name of a root object"},
      {"SceneDanglingReference",
       {{"scenes/S.json", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "target": "#b"}]}]})"}},
       "scene:S",
       "scenes/S.json",
       "/objects/0/components/0/target",
       "dangling reference \"#b\""},
  };
  return cases;
}

// Combines the fixture with a table row, so each case runs with its own directory, world and
// library.
class BadInputTest : public ContentTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadInputTest, IsReportedWithFileAndJsonPathWithoutCrashing) {
  const BadInput& c = GetParam();
  for (const auto& [file, text] : c.files) Write(file, text);
  std::vector<std::string> logged;
  // The lambda holds a reference to the local vector, so it must be removed again before this
  // function returns.
  engine::log::SetSink([&logged](engine::log::Level, std::string_view message) { logged.emplace_back(message); });
  library.InstallSceneBuilder();

  bool loaded = false;
  if (c.load.starts_with("scene:")) {
    // Skips the prefix: "scene:" has 6 characters and "template:" has 9, so "scene:Nope" asks for
    // Nope and "template:t" asks for t.
    loaded = world.LoadScene(c.load.substr(6)) != nullptr;
  } else {
    loaded = library.LoadTemplate(c.load.substr(9)) != nullptr;
  }
  // Done before the first assertion, because a failing ASSERT returns at once and would leave a
  // sink writing to a destroyed vector.
  engine::log::SetSink(nullptr);

  EXPECT_FALSE(loaded);
  const ContentError* error = ErrorIn(c.file);
  ASSERT_NE(error, nullptr) << "no error recorded for " << c.file;
  if (c.jsonPath.empty()) {
    // The depth limit is hit somewhere down the chain, and this accepts any level from the second
    // child on.
    EXPECT_TRUE(error->jsonPath.starts_with("/children/0/children/0"));
  } else {
    EXPECT_EQ(error->jsonPath, c.jsonPath);
  }
  EXPECT_NE(error->message.find(c.message), std::string::npos) << error->ToString();
  EXPECT_NE(std::find(logged.begin(), logged.end(), error->ToString()), logged.end())
      << "errors are logged as \"<file>: <jsonPath>: <message>\"";
  EXPECT_EQ(world.templates().FindRoot("t"), nullptr) << "a failed template leaves nothing behind";
  world.TickFrames(2);  // the world carries on
}

// The lambda replaces GoogleTest's numeric suffix with the row's name, so a failure reads as
// .../PrefabCycle rather than an index.
INSTANTIATE_TEST_SUITE_P(Content, BadInputTest, ::testing::ValuesIn(BadInputs()),
                         [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST_F(ContentTest, AFixedFileLoadsAfterClearErrors) {
  Write("t.json", R"({"name": "t", "children": [{"prefab": "w"}]})");
  EXPECT_EQ(library.LoadTemplate("t"), nullptr);
  // The node for t was valid apart from its missing prefab, yet no half-built tree may stay among
  // the templates.
  EXPECT_EQ(world.templates().rootCount(), 0U);
  // The count is copied because errors() returns a reference to the live list, which grows with
  // the next call.
  const size_t reported = library.errors().size();
  EXPECT_EQ(library.LoadTemplate("t"), nullptr);
  EXPECT_GT(library.errors().size(), reported) << "asking again for a failed template records it again";

  Write("w.json", kWire);
  // The library remembers which files failed, so writing w.json is not enough by itself. Clearing
  // makes it read both t and w again.
  library.ClearErrors();
  Object* t = library.LoadTemplate("t");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(library.errors().empty());
  // The node sets no name of its own, so it takes "wire" from the prefab's content and not "w"
  // from the file name.
  EXPECT_NE(t->Find("wire/tip"), nullptr);
}

TEST_F(ContentTest, ASceneWithErrorsIsNotLoaded) {
  Write("scenes/Broken.json", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "speed": "x"}]}]})");
  library.InstallSceneBuilder();
  // The operation finishes during a later frame, so its result may only be read after the tick
  // below.
  auto op = world.LoadSceneAsync("Broken");
  world.TickFrames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_FALSE(op->succeeded);
  EXPECT_EQ(world.GetScene("Broken"), nullptr);
  // The discarded scene must not leave its objects findable, even though the node itself was well
  // formed and only a component field was wrong.
  EXPECT_EQ(world.Find("a"), nullptr);
}

// ---- data assets -------------------------------------------------------------------------

TEST_F(ContentTest, DataAssetsFillReflectedStructs) {
  // The config's "bomb" field refers to this template, and reading the asset fails if it cannot be
  // loaded.
  Write("modules/wire.json", kWire);
  Write("levels/level_3.json", R"({"$asset": "LevelConfig", "level": 3, "bombName": "bomb_3", "mode": "Exploded",
                                   "bomb": "@modules/wire", "codes": [7, 8]})");
  LevelConfig config;
  // Differs from the default of 60, so the check below can tell a value that was kept from one
  // that was reset.
  config.time = 42.0F;
  ASSERT_TRUE(library.LoadAsset("levels/level_3", config));
  EXPECT_EQ(config.level, 3);
  EXPECT_FLOAT_EQ(config.time, 42.0F) << "keys not in the file keep their values";
  EXPECT_EQ(config.bombName, "bomb_3");
  EXPECT_EQ(config.mode, Mode::Exploded);
  EXPECT_EQ(config.bomb.get(), library.LoadTemplate("modules/wire"));
  EXPECT_EQ(config.codes, (std::vector<int>{7, 8}));
}

TEST_F(ContentTest, BadDataAssetsLeaveTheStructUnchanged) {
  // Each row holds the file text, the expected JSON path and a message fragment. The rows with
  // "level": 5 contain a valid value next to the bad one. LoadAsset reads into a staged copy and
  // assigns it only on success, so that 5 must not reach the caller's struct.
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {R"({"level": 5, "time": "long"})", "/time", "expected a number"},
      {R"({"$asset": "WheelConfig", "level": 5})", "/$asset", "not a LevelConfig"},
      {R"({"level": 5, "bomb": "#body"})", "/bomb", "data assets hold no objects"},
      {R"({"level": 5, "codes": {}})", "/codes", "expected a list"},
      {R"([5])", "/", "object of fields"},
  };
  for (const auto& [text, path, message] : cases) {
    // All rows reuse one file name and ErrorIn returns the first match, so without this the second
    // row would be compared with the first row's error.
    library.ClearErrors();
    Write("levels/bad.json", text);
    LevelConfig config;
    EXPECT_FALSE(library.LoadAsset("levels/bad", config)) << text;
    EXPECT_EQ(config.level, 1) << text;
    const ContentError* error = ErrorIn("levels/bad.json");
    ASSERT_NE(error, nullptr) << text;
    EXPECT_EQ(error->jsonPath, path) << text;
    EXPECT_NE(error->message.find(message), std::string::npos) << error->ToString();
  }
}

// ---- validation ----------------------------------------------------------------------------

TEST_F(ContentTest, ValidateAllReportsEveryBrokenFileAndOnlyThose) {
  Write("modules/wire.json", kWire);
  Write("bombs/good.json", R"({"children": [{"prefab": "modules/wire"}]})");
  Write("bombs/broken.json", R"({"components": [{"type": "Probe", "target": "#missing"}]})");
  // Reaches the wire through two levels of prefabs, so a clean result here also covers nested
  // loading.
  Write("scenes/Good.json", R"({"objects": [{"name": "b", "prefab": "bombs/good"}]})");
  Write("scenes/Broken.json", R"({"objects": [{"name": "b", "components": [{"type": "Nope"}]}]})");
  Write("levels/level_1.json", R"({"$asset": "LevelConfig", "level": 1, "bomb": "@bombs/good"})");
  // No type is registered under this name, so there is nothing to check the fields against and the
  // file counts as broken.
  Write("levels/odd.json", R"({"$asset": "Mystery"})");
  Write("levels/wrong.json", R"({"$asset": "LevelConfig", "level": "one"})");
  // Cannot be parsed, so it cannot be sorted into asset or template by its keys, but it still has
  // to be reported.
  Write("broken_json.json", "{");
  // Neither this file nor notes.txt may be read: directories starting with a dot and files without
  // the .json extension are skipped.
  Write(".hidden/ignored.json", "not json at all");
  Write("notes.txt", "not content");

  const std::vector<ContentError> errors = library.ValidateAll();
  std::set<std::string> files;
  // The set merges repeated file names, so it shows which files failed but not how often. The size
  // check that follows catches a problem reported twice.
  for (const auto& e : errors) files.insert(e.file);
  EXPECT_EQ(files, (std::set<std::string>{"bombs/broken.json", "scenes/Broken.json", "levels/odd.json",
                                          "levels/wrong.json", "broken_json.json"}));
  EXPECT_EQ(errors.size(), 5U) << "each problem is reported once";
  EXPECT_TRUE(world.loadedScenes().empty()) << "validating a scene does not load it";
  EXPECT_NE(library.LoadTemplate("bombs/good"), nullptr);

  // Files that failed in the first pass have to be checked again rather than skipped, and the
  // result holds only this pass's errors: 5, not 10.
  EXPECT_EQ(library.ValidateAll().size(), 5U) << "a second pass reports the same problems again";
}

}  // namespace
}  // namespace content_test
