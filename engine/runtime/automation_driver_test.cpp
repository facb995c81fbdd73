#include "engine/runtime/automation_driver.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace engine {
namespace {

// Counts the input seen frame by frame, which shows whether queued events really reached a
// component. Only text and downs are described as fields; ups and touches are read directly by the
// tests.
struct Clicker : Component {
  DEFUSE_COMPONENT(Clicker)
 public:
  std::string text = "hello";
  int downs = 0;
  int ups = 0;
  int touches = 0;
  template <typename T>
  static void DescribeFields(T& t) {
    t("text", &Clicker::text)("downs", &Clicker::downs);
  }
  // A press and its release must be visible as edges in some frame to be counted, so input that is
  // queued but never stepped leaves the counters alone.
  void Update() override {
    Input& in = world().input();
    if (in.GetMouseButtonDown(0)) ++downs;
    if (in.GetMouseButtonUp(0)) ++ups;
    for (const Touch& t : in.touches()) {
      if (t.phase == TouchPhase::Began) ++touches;
    }
  }
};

class AutomationTest : public ::testing::Test {
 protected:
  World world;
  // Declared after world, since it keeps a reference to it and is built from it.
  AutomationDriver driver{world};
  Object* button = nullptr;
  Clicker* clicker = nullptr;
  void SetUp() override {
    Object* canvas = world.CreateObject("Canvas");
    button = world.CreateObject("Button", canvas);
    clicker = button->AddComponent<Clicker>();
    // Gives the same point for whatever object is asked about, so (100, 200) in an answer proves
    // that the hook was used.
    driver.screenPointOf = [](Object&) { return std::optional<Vec2>(Vec2(100, 200)); };
  }
  Json Send(const std::string& line) {
    const std::string out = driver.HandleLine(line);
    EXPECT_EQ(out.find('\n'), std::string::npos) << "one line per answer";
    return Json::parse(out);
  }
};

// Each line fails at a different stage, from parsing through the command lookup to the handler's
// own checks. Errors are matched by a fragment, so their full wording may change.
TEST_F(AutomationTest, BadLinesAreAnsweredAndTheDriverGoesOn) {
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {
      {"not json", "malformed"},
      {"[1,2]", "malformed"},
      {R"({"frames":1})", "missing \"cmd\""},
      {R"({"cmd":"nope"})", "unknown command"},
      {R"({"cmd":"tick","frames":-1})", "frames"},
      {R"({"cmd":"tap","object":"Nowhere"})", "no object"},
      {R"({"cmd":"get","object":"Canvas/Button","component":"Missing"})", "unknown component"},
      {R"({"cmd":"screenshot","path":"/tmp/x.png"})", "no renderer"},
  };
  for (const auto& c : cases) {
    Json a = Send(c.line);
    EXPECT_FALSE(a["ok"].get<bool>()) << c.line;
    EXPECT_NE(a["error"].get<std::string>().find(c.error), std::string::npos) << c.line << " -> " << a.dump();
  }
  // The same driver still works after all those failures.
  EXPECT_TRUE(Send(R"({"cmd":"tick"})")["ok"].get<bool>());
}

TEST_F(AutomationTest, ArgumentsOutOfTheirRangeAreRefusedAndNothingRuns) {
  // Each of these once wrapped, ran no frames, ran without bound or answered null.
  const char* const lines[] = {
      R"({"cmd":"tick","frames":4294967296})",
      R"({"cmd":"tick","frames":4294967297})",
      R"({"cmd":"tick","frames":-9223372036854775808})",
      R"({"cmd":"tick","frames":18446744073709551615})",
      R"({"cmd":"tick","frames":1000001})",
      R"({"cmd":"tick","frames":1.5})",
      R"({"cmd":"tick","seconds":1e18})",
      R"({"cmd":"tick","seconds":1e308})",
      R"({"cmd":"tick","seconds":35791394.2})",
      R"({"cmd":"tick","seconds":-0.5})",
      R"({"cmd":"tap","at":[1e308,5]})",
      R"({"cmd":"tap","x":5,"y":-1e39})",
      R"({"cmd":"drag","from":[0,0],"to":[1,1],"seconds":1e300})",
  };
  // Cut to 32 bits, 4294967296 would become 0 and 4294967297 would become 1. The 35791394.2
  // seconds are about 2147483652 frames, just above the largest signed 32-bit number.
  for (const char* line : lines) {
    const Json a = Send(line);
    EXPECT_FALSE(a["ok"].get<bool>()) << line;
    EXPECT_TRUE(a["error"].is_string()) << line;
  }
  EXPECT_EQ(world.time().frameCount, 0) << "no refused command ran a frame";
  EXPECT_EQ(clicker->downs, 0);
  // This really steps a million frames of the world, so it comes after the check that none had
  // run.
  EXPECT_EQ(Send(R"({"cmd":"tick","frames":1000000})")["frames"], 1000000) << "the bound itself is accepted";
}

TEST_F(AutomationTest, EveryLineGetsOneAnswerThatIsValidJson) {
  // A blank line is answered too: a script counting answers never waits for ever.
  for (const char* blank : {"", "   ", "\r"}) {
    const Json a = Send(blank);
    EXPECT_FALSE(a["ok"].get<bool>());
    EXPECT_NE(a["error"].get<std::string>().find("empty line"), std::string::npos);
  }
  // An id nested far deeper than any command needs is refused before anything walks it.
  const std::string deep = R"({"cmd":"tick","id":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
  // The reason has to survive HandleLine, which swaps other parse errors for a general text.
  const Json refused = Send(deep);
  EXPECT_FALSE(refused["ok"].get<bool>());
  EXPECT_NE(refused["error"].get<std::string>().find("nested deeper than 64"), std::string::npos);
  // The command was a valid tick apart from its id, so a frame count of 0 shows that it was
  // refused before it ran.
  EXPECT_EQ(world.time().frameCount, 0);
  // Bytes that are not UTF-8 (here in a field read back through "get") are replaced, and
  // the answer says so.
  clicker->text = std::string("bad \xff\xfe bytes");
  const Json odd = Send(R"({"cmd":"text","object":"Canvas/Button"})");
  EXPECT_TRUE(odd["ok"].get<bool>());
  EXPECT_TRUE(odd["invalidUtf8"].get<bool>());
  // Each of the two bad bytes becomes one replacement character, which is the three bytes EF BF
  // BD, and the text around them is kept.
  EXPECT_EQ(odd["text"], "bad \xEF\xBF\xBD\xEF\xBF\xBD bytes");
}

TEST_F(AutomationTest, TickAdvancesFixedFrames) {
  Json a = Send(R"({"cmd":"tick","seconds":0.5,"id":7})");
  EXPECT_TRUE(a["ok"].get<bool>());
  // Half a second at 60 frames a second. The time is compared with a tolerance because it is the
  // product of 30 float steps.
  EXPECT_EQ(a["frames"], 30);
  EXPECT_EQ(a["id"], 7);
  EXPECT_NEAR(world.time().time, 0.5, 1e-4);
}

TEST_F(AutomationTest, TapByObjectAndByPointWithMouseAndTouch) {
  Json a = Send(R"({"cmd":"tap","object":"Canvas/Button"})");
  EXPECT_EQ(a["at"], Json::array({100.0, 200.0}));
  EXPECT_EQ(clicker->downs, 1);
  EXPECT_EQ(clicker->ups, 1);
  // A touch tap must show up as a touch only: the mouse count stays at the 1 left by the first
  // tap.
  Send(R"({"cmd":"tap","x":5,"y":6,"touch":true})");
  EXPECT_EQ(clicker->touches, 1);
  EXPECT_EQ(clicker->downs, 1);
  // press and release queued back to back still read as down then up.
  Send(R"({"cmd":"press","at":[1,1]})");
  Send(R"({"cmd":"release","at":[1,1]})");
  // The two commands before only queued their input; the counters can change only now that frames
  // run.
  Send(R"({"cmd":"tick","frames":2})");
  EXPECT_EQ(clicker->downs, 2);
  EXPECT_EQ(clicker->ups, 2);
}

TEST_F(AutomationTest, FindGetAndText) {
  Json f = Send(R"({"cmd":"find","component":"Clicker"})");
  ASSERT_EQ(f["count"], 1);
  EXPECT_EQ(f["objects"][0]["path"], "Canvas/Button");
  EXPECT_EQ(f["objects"][0]["screen"], Json::array({100.0, 200.0}));
  EXPECT_EQ(Send(R"({"cmd":"find","name":"Canvas"})")["count"], 1);
  // Set directly on the component, so the answer 3 shows that "get" reads the live value.
  clicker->downs = 3;
  EXPECT_EQ(Send(R"({"cmd":"get","object":"Canvas/Button","component":"Clicker","field":"downs"})")["value"], 3);
  EXPECT_EQ(Send(R"({"cmd":"text","object":"Canvas/Button"})")["text"], "hello");
  // Canvas was created without a component, so there is no text field to find and the command must
  // fail.
  EXPECT_FALSE(Send(R"({"cmd":"text","object":"Canvas"})")["ok"].get<bool>());
}

TEST_F(AutomationTest, DragMovesThePointerAcrossFrames) {
  Json a = Send(R"({"cmd":"drag","from":[0,0],"to":[60,0],"seconds":0.1})");
  // 0.1 s make 6 moves, to x = 10, 20 and so on up to 60, with one frame each; the press and the
  // release add one frame apiece.
  EXPECT_EQ(a["frames"], 8);
  EXPECT_EQ(world.input().mousePosition(), Vec2(60, 0));
  // One down and one up over the whole drag: the moves in between neither repeat the press nor
  // release it early.
  EXPECT_EQ(clicker->downs, 1);
  EXPECT_EQ(clicker->ups, 1);
}

TEST_F(AutomationTest, QuitIsAcknowledged) {
  EXPECT_TRUE(Send(R"({"cmd":"quit"})")["ok"].get<bool>());
  EXPECT_TRUE(driver.quitRequested());
}

}  // namespace
DEFUSE_COMPONENT_TYPE(Clicker)
}  // namespace engine
