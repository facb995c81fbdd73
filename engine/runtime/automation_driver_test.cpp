#include "engine/runtime/automation_driver.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace engine {
namespace {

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
  AutomationDriver driver{world};
  Object* button = nullptr;
  Clicker* clicker = nullptr;
  void SetUp() override {
    Object* canvas = world.CreateObject("Canvas");
    button = world.CreateObject("Button", canvas);
    clicker = button->AddComponent<Clicker>();
    driver.screenPointOf = [](Object&) { return std::optional<Vec2>(Vec2(100, 200)); };
  }
  Json Send(const std::string& line) {
    const std::string out = driver.HandleLine(line);
    EXPECT_EQ(out.find('\n'), std::string::npos) << "one line per answer";
    return Json::parse(out);
  }
};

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
  EXPECT_TRUE(Send(R"({"cmd":"tick"})")["ok"].get<bool>());
}

TEST_F(AutomationTest, TickAdvancesFixedFrames) {
  Json a = Send(R"({"cmd":"tick","seconds":0.5,"id":7})");
  EXPECT_TRUE(a["ok"].get<bool>());
  EXPECT_EQ(a["frames"], 30);
  EXPECT_EQ(a["id"], 7);
  EXPECT_NEAR(world.time().time, 0.5, 1e-4);
}

TEST_F(AutomationTest, TapByObjectAndByPointWithMouseAndTouch) {
  Json a = Send(R"({"cmd":"tap","object":"Canvas/Button"})");
  EXPECT_EQ(a["at"], Json::array({100.0, 200.0}));
  EXPECT_EQ(clicker->downs, 1);
  EXPECT_EQ(clicker->ups, 1);
  Send(R"({"cmd":"tap","x":5,"y":6,"touch":true})");
  EXPECT_EQ(clicker->touches, 1);
  EXPECT_EQ(clicker->downs, 1);
  // press and release queued back to back still read as down then up.
  Send(R"({"cmd":"press","at":[1,1]})");
  Send(R"({"cmd":"release","at":[1,1]})");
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
  clicker->downs = 3;
  EXPECT_EQ(Send(R"({"cmd":"get","object":"Canvas/Button","component":"Clicker","field":"downs"})")["value"], 3);
  EXPECT_EQ(Send(R"({"cmd":"text","object":"Canvas/Button"})")["text"], "hello");
  EXPECT_FALSE(Send(R"({"cmd":"text","object":"Canvas"})")["ok"].get<bool>());
}

TEST_F(AutomationTest, DragMovesThePointerAcrossFrames) {
  Json a = Send(R"({"cmd":"drag","from":[0,0],"to":[60,0],"seconds":0.1})");
  EXPECT_EQ(a["frames"], 8);
  EXPECT_EQ(world.input().mousePosition(), Vec2(60, 0));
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
