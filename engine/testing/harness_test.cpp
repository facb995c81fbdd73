/*
 * These tests drive a Harness over a one-scene content folder written to a temporary directory and
 * compare what a component inside the scene saw with what was injected. Gestures on the harness
 * queue pointer events and ticks deliver them; the probe's Update then appends entries to a list
 * that the tests read back with frame numbers. The fixture loads the scene and runs one frame
 * before each test body, so frame counts are taken relative to a start value. The missing-scene
 * test builds its own harness.
 */
#include "engine/testing/harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/scene.h"
#include "engine/testing/temp_dir.h"

namespace harness_test {

using engine::Vec2;
namespace fs = std::filesystem;

/// Records what it reads from Input each frame, as a gameplay component would.
struct PointerProbe : engine::Component {
  DEFUSE_COMPONENT(PointerProbe)
 public:
  // Mouse and touch share the words "down" and "up", so one set of expectations fits both kinds of
  // input.
  struct Seen {
    uint64_t frame;
    std::string what;
    Vec2 position;
  };
  std::vector<Seen> seen;
  Vec2 dragged{0.0F};

  void Update() override {
    const engine::Input& input = world().input();
    const uint64_t frame = world().time().frameCount;
    if (input.GetMouseButtonDown(0)) seen.push_back({frame, "down", input.mousePosition()});
    if (input.GetMouseButtonUp(0)) seen.push_back({frame, "up", input.mousePosition()});
    for (const engine::Touch& t : input.touches()) {
      if (t.phase == engine::TouchPhase::Began) seen.push_back({frame, "down", t.position});
      if (t.phase == engine::TouchPhase::Ended) seen.push_back({frame, "up", t.position});
      // Sums the touch movement of every frame; mouse movement is not added, so a test that checks
      // this must drag with touch.
      dragged += t.deltaPosition;
    }
  }
};

}  // namespace harness_test

// Stands at global scope, between two openings of the namespace, and gives the type the name that
// the scene JSON uses in its "type" field.
DEFUSE_COMPONENT_TYPE_NAMED(harness_test::PointerProbe, "PointerProbe")

namespace harness_test {
namespace {

fs::path WriteContent(const fs::path& dir) {
  fs::create_directories(dir / "scenes");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the scene is loaded from it.
  std::ofstream(dir / "scenes/Sandbox.json") << R"({"objects": [
    {"name": "board", "children": [{"name": "pad", "position": [300, 400, 0], "components": [{"type": "PointerProbe"}]}]}
  ]})";
  return dir;
}

class HarnessTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests use probe without a null
  // check.
  void SetUp() override {
    ASSERT_NE(h.LoadScene("Sandbox"), nullptr);
    probe = h.Get<PointerProbe>("board/pad");
    ASSERT_NE(probe, nullptr);
    h.Tick(1);  // Start, so that every later frame reaches Update
  }
  // Declaration order matters: the folder must exist before WriteContent fills it, and the harness
  // takes the filled path. Destruction runs in reverse, so the harness goes before its folder is
  // removed.
  engine::testing::TempDir temp{"defuse_harness"};
  fs::path dir = WriteContent(temp.path());
  engine::testing::Harness h{dir};
  PointerProbe* probe = nullptr;
};

class TapTest : public HarnessTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TapTest, ATapIsSeenAsAPressOneFrameThenARelease) {
  const bool touch = GetParam();
  const uint64_t start = h.world().time().frameCount;
  h.TapAt({100, 200}, touch);
  // Exactly two entries: a touch that also showed up as a mouse button would add more.
  ASSERT_EQ(probe->seen.size(), 2U);
  EXPECT_EQ(probe->seen[0].what, "down");
  EXPECT_EQ(probe->seen[0].frame, start + 1);
  EXPECT_EQ(probe->seen[0].position, Vec2(100, 200));
  EXPECT_EQ(probe->seen[1].what, "up");
  EXPECT_EQ(probe->seen[1].frame, start + 2);
  EXPECT_EQ(probe->seen[1].position, Vec2(100, 200));
  EXPECT_EQ(h.world().time().frameCount, start + 2);
}

INSTANTIATE_TEST_SUITE_P(Pointer, TapTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Touch" : "Mouse"; });

TEST_F(HarnessTest, ADragMovesTheFingerOneStepPerFrame) {
  const uint64_t start = h.world().time().frameCount;
  h.Drag({0, 0}, {120, 60}, 0.1, true);
  // 0.1 s at 60 frames per second is 6 moves of 20 by 10 pixels each. Adding the press and release
  // frames gives 8.
  EXPECT_EQ(h.world().time().frameCount, start + 1 + 6 + 1) << "press, six moves, release";
  ASSERT_EQ(probe->seen.size(), 2U);
  EXPECT_EQ(probe->seen[0].position, Vec2(0, 0));
  EXPECT_EQ(probe->seen[1].what, "up");
  EXPECT_EQ(probe->seen[1].position, Vec2(120, 60));
  EXPECT_NEAR(probe->dragged.x, 120.0F, 1e-3F);
  EXPECT_NEAR(probe->dragged.y, 60.0F, 1e-3F);
}

TEST_F(HarnessTest, TappingAnObjectNeedsAScreenPointHook) {
  // By default the main camera places objects; this scene has none.
  EXPECT_FALSE(h.TapObject("board/pad"));
  EXPECT_NE(h.lastError().find("no point on screen"), std::string::npos) << h.lastError();
  h.screenPointOf = nullptr;
  EXPECT_FALSE(h.TapObject("board/pad"));
  EXPECT_NE(h.lastError().find("no screenPointOf hook"), std::string::npos) << h.lastError();
  // Injected events show up only in later frames, so frames must run before an empty list proves
  // anything.
  h.Tick(2);
  EXPECT_TRUE(probe->seen.empty()) << "a failed tap injects nothing";

  // A stand-in for the camera: the object's x and y are its pixels.
  h.screenPointOf = [](engine::Object& o) -> std::optional<Vec2> {
    const engine::Vec3 p = o.transform().position();
    // A negative x plays the part of an object out of view, which the last case below relies on.
    if (p.x < 0) return std::nullopt;
    return Vec2(p.x, p.y);
  };
  EXPECT_TRUE(h.TapObject("board/pad", true));
  EXPECT_TRUE(h.lastError().empty());
  ASSERT_EQ(probe->seen.size(), 2U);
  EXPECT_EQ(probe->seen[0].position, Vec2(300, 400));

  // Each failure has its own text: an unknown path is told apart from an object that the hook
  // cannot place.
  EXPECT_FALSE(h.PressObject("board/nothing"));
  EXPECT_NE(h.lastError().find("no such object"), std::string::npos);
  h.Find("board/pad")->transform().SetLocalPosition({-1, 0, 0});
  EXPECT_FALSE(h.PressObject("board/pad"));
  EXPECT_NE(h.lastError().find("no point on screen"), std::string::npos);
}

TEST_F(HarnessTest, FindsObjectsWithOrWithoutTheSceneName) {
  engine::Object* pad = h.Find("board/pad");
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(h.Find("Sandbox/board/pad"), pad);
  EXPECT_EQ(h.Get<PointerProbe>("Sandbox/board/pad"), probe);
  // A wrong scene name finds nothing, although the rest of the path exists in the loaded scene.
  EXPECT_EQ(h.Find("Elsewhere/board/pad"), nullptr);
  // The object exists but carries no probe, so Get returns null just as it does for a missing
  // path.
  EXPECT_EQ(h.Get<PointerProbe>("board"), nullptr);
}

TEST_F(HarnessTest, TimeAdvancesInFixedFrames) {
  const uint64_t start = h.world().time().frameCount;
  const double time = h.world().time().time;
  h.TickSeconds(0.5);
  EXPECT_EQ(h.world().time().frameCount, start + 30);
  EXPECT_NEAR(h.world().time().time - time, 0.5, 1e-4);
  EXPECT_FLOAT_EQ(h.world().time().deltaTime, 1.0F / 60.0F);
}

// Uses no fixture, because SetUp requires a scene that loads. Building the harness over a missing
// folder is accepted; the failure appears at LoadScene, with the file named relative to the
// content folder.
TEST(HarnessContent, AMissingSceneFailsWithAContentError) {
  const engine::testing::TempDir temp{"defuse_harness"};
  engine::testing::Harness h(temp / "no_such_dir");
  EXPECT_EQ(h.LoadScene("Nowhere"), nullptr);
  ASSERT_FALSE(h.content().errors().empty());
  EXPECT_EQ(h.content().errors().front().file, "scenes/Nowhere.json");
}

}  // namespace
}  // namespace harness_test
