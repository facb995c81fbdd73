/*
 * Runs the Animator inside a real World, with most controllers read from JSON as content would be,
 * and checks its state, parameters, poses and events. A typical test builds the scene through the
 * fixture, sets parameters or jumps with Play, ticks the world and reads the result back. Ticks
 * are taken as 1/60 second, so frames divided by 60 and by the state's length give the expected
 * normalised time. Where a loop needs untouched state for each case, it builds its own World
 * instead of using the fixture's.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include "engine/anim/animation_event_receiver.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Gives the dotted field "material.color" a nested struct to reach through.
struct TintMaterial {
  Color color = Color::White();
  template <typename T>
  static void DescribeFields(T& t) {
    t("color", &TintMaterial::color);
  }
};

// Stands in for a renderer or UI image: the animator reaches its fields only through the
// field table.
struct Tinted : Component {
  DEFUSE_COMPONENT(Tinted)
 public:
  Color color = Color::White();
  float intensity = 0.0F;
  // An int beside the float above: both are animated with whole-number keys, yet only this one
  // steps, so the field's type decides and not the look of the key.
  int frame = 0;
  TintMaterial material;
  template <typename T>
  static void DescribeFields(T& t) {
    t("color", &Tinted::color)("intensity", &Tinted::intensity)("frame", &Tinted::frame)("material", &Tinted::material);
  }
};

// Records event names in arrival order and keeps duplicates, so a test can check both the sequence
// and how often each event came.
struct EventLog : Component, AnimationEventReceiver {
  DEFUSE_COMPONENT(EventLog)
 public:
  std::vector<std::string> names;
  void OnAnimationEvent(const std::string& name) override { names.push_back(name); }
};

}  // namespace
DEFUSE_COMPONENT_TYPE(Tinted)
DEFUSE_COMPONENT_TYPE(EventLog)
namespace {

// Turns any error reported while reading fields into a test failure that names the JSON path, so a
// typo in a test's controller can't pass unnoticed. References are dropped and templates come back
// null, so controllers read through it can't rely on either.
class FailingContext : public ReadContext {
 public:
  void DeferReference(const std::string&, std::function<void(Object*, Component*)>, const std::string&) override {}
  Object* LoadTemplate(const std::string&) override { return nullptr; }
  void Error(const std::string& message) override { ADD_FAILURE() << jsonPath << ": " << message; }
};

constexpr float kFrame = 1.0F / 60.0F;

class AnimatorTest : public ::testing::Test {
 protected:
  // Builds "root" (with the animator) and a child "lid" with a Tinted, as content would:
  // dormant, fields read from JSON, then brought to life.
  Animator* Make(const char* controllerJson) {
    root = world.CreateDormant("root", nullptr, nullptr);
    lid = world.CreateDormant("lid", root, nullptr);
    tinted = lid->AddComponent<Tinted>();
    log = root->AddComponent<EventLog>();
    auto* animator = root->AddComponent<Animator>();
    FailingContext ctx;
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions need a function returning
    // void.
    EXPECT_TRUE(Animator::StaticType().readFields(*animator, Json::parse(controllerJson), ctx));
    // Must come after the read: the animator compiles its controller when it wakes, so an earlier
    // call would wake it with no states.
    world.BringToLife(*root);
    return animator;
  }

  World world;
  // Null until Make runs; a test that builds its own objects must not touch these.
  Object* root = nullptr;
  Object* lid = nullptr;
  Tinted* tinted = nullptr;
  EventLog* log = nullptr;
};

// The default state is deliberately not the first one listed, so falling back to the first state
// would show up as "Idle". "Closed" leaves only on the trigger, "Opening" leaves by itself at its
// end, and "Open" has no way out except Play.
constexpr const char* kDoor = R"({"controller": {
  "parameters": [{"name": "open", "type": "Trigger"}, {"name": "locked", "type": "Bool", "default": true}],
  "defaultState": "Closed",
  "states": [
    {"name": "Idle", "length": 1},
    {"name": "Closed", "length": 2, "loop": true},
    {"name": "Opening", "length": 1, "tracks": [
      {"path": "lid", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 2, 0]}]}]},
    {"name": "Open", "length": 1, "loop": true}],
  "transitions": [
    {"from": "Closed", "to": "Opening", "conditions": [{"parameter": "open", "mode": "If"}]},
    {"from": "Opening", "to": "Open", "hasExitTime": true, "exitTime": 1}]}})";

TEST_F(AnimatorTest, StartsInTheDefaultStateWithDefaultParameters) {
  Animator* a = Make(kDoor);
  AnimatorStateInfo info = a->GetCurrentStateInfo();
  EXPECT_TRUE(info.IsName("Closed"));
  EXPECT_FALSE(info.IsName("Idle"));
  EXPECT_FLOAT_EQ(info.length, 2.0F);
  EXPECT_TRUE(a->GetBool("locked"));
  EXPECT_TRUE(a->HasState("Opening"));
  EXPECT_FALSE(a->HasState("Nope"));
  EXPECT_FALSE(a->HasState("Opening", 1));

  world.TickFrames(60);  // one second of a two-second loop
  EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 0.5F, 1e-3F);
  // Speed scales only the time still to come: 1 s already played plus 60 frames at double speed
  // makes 3 s, and 3 / 2 = 1.5.
  a->speed = 2.0F;
  world.TickFrames(60);
  EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 1.5F, 1e-3F) << "loops count on in the whole part";
}

TEST_F(AnimatorTest, TriggerFiresItsTransitionOnceAndIsConsumed) {
  Animator* a = Make(kDoor);
  world.TickFrames(3);
  a->SetTrigger("open");
  world.TickFrames(1);
  EXPECT_TRUE(a->GetCurrentStateInfo().IsName("Opening"));
  EXPECT_FALSE(a->GetBool("open")) << "the transition consumed the trigger";

  // The exit-time transition moves on after the one-second state; nothing brings it back.
  world.TickFrames(61);
  EXPECT_TRUE(a->GetCurrentStateInfo().IsName("Open"));
  // Back in the one state whose transition tests "open", where a trigger still set would fire
  // within the next frames.
  a->Play("Closed");
  world.TickFrames(5);
  EXPECT_TRUE(a->GetCurrentStateInfo().IsName("Closed")) << "a consumed trigger does not fire again";
}

TEST_F(AnimatorTest, TriggerWithoutAUsableTransitionWaitsUntilReset) {
  Animator* a = Make(kDoor);
  a->Play("Open");
  a->SetTrigger("open");
  world.TickFrames(5);
  // GetBool also reads triggers, which is how the tests see whether one is still pending.
  EXPECT_TRUE(a->GetBool("open"));
  a->Play("Closed");
  // No tick may come between Play and this reset, or the waiting trigger would move "Closed" on to
  // "Opening".
  a->ResetTrigger("open");
  world.TickFrames(5);
  EXPECT_TRUE(a->GetCurrentStateInfo().IsName("Closed"));
}

TEST_F(AnimatorTest, ConditionsCompareParametersWithThresholds) {
  struct Case {
    const char* type;
    const char* mode;
    float threshold;
    float value;  // set through the typed setter
    bool moves;
  };
  // The rows with value equal to threshold pin down that Greater is strict: 3 against 3 doesn't
  // move.
  const Case cases[] = {
      {"Bool", "If", 0, 1, true},           {"Bool", "If", 0, 0, false},
      {"Bool", "IfNot", 0, 0, true},        {"Int", "Equals", 3, 3, true},
      {"Int", "Equals", 3, 2, false},       {"Int", "NotEqual", 3, 2, true},
      {"Int", "Greater", 3, 4, true},       {"Int", "Greater", 3, 3, false},
      {"Int", "Less", 3, 2, true},          {"Float", "Greater", 0.5F, 0.6F, true},
      {"Float", "Less", 0.5F, 0.6F, false}, {"Float", "Less", 0.5F, 0.4F, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.mode + " " + std::to_string(c.value));
    // The raw strings break off inside the quotes around the type and mode, so those are spliced
    // in as JSON strings while the threshold goes in as a bare number. With no default state
    // named, "A" is entered as the first.
    const std::string json = std::string(R"({"controller": {"parameters": [{"name": "p", "type": ")") + c.type +
                             R"("}], "states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B",
                             "conditions": [{"parameter": "p", "mode": ")" +
                             c.mode + R"(", "threshold": )" + std::to_string(c.threshold) + "}]}]}}";
    World fresh;
    Object* o = fresh.CreateDormant("o", nullptr, nullptr);
    auto* a = o->AddComponent<Animator>();
    FailingContext ctx;
    ASSERT_TRUE(Animator::StaticType().readFields(*a, Json::parse(json), ctx));
    fresh.BringToLife(*o);
    if (std::string(c.type) == "Bool") a->SetBool("p", c.value != 0);
    if (std::string(c.type) == "Int") a->SetInteger("p", static_cast<int>(c.value));
    if (std::string(c.type) == "Float") a->SetFloat("p", c.value);
    fresh.TickFrames(1);
    EXPECT_EQ(a->GetCurrentStateInfo().IsName("B"), c.moves);
  }
}

TEST_F(AnimatorTest, ExitTimeInALoopWaitsForTheNextPassOfThatPoint) {
  Animator* a = Make(R"({"controller": {
    "parameters": [{"name": "go", "type": "Bool"}],
    "states": [{"name": "Spin", "length": 1, "loop": true}, {"name": "Rest"}],
    "transitions": [{"from": "Spin", "to": "Rest", "hasExitTime": true, "exitTime": 0.5,
                     "conditions": [{"parameter": "go", "mode": "If"}]}]}})");
  // The condition turns true only after 0.5 has gone by, so the exit must wait for 1.5. Frame 82
  // is at 1.37 and still spinning; frame 92 is at 1.53 and has left.
  world.TickFrames(42);  // 0.7 of the first loop: past this loop's exit point
  a->SetBool("go", true);
  world.TickFrames(40);  // up to 1.37
  EXPECT_TRUE(a->GetCurrentStateInfo().IsName("Spin"));
  world.TickFrames(10);  // past 1.5
  EXPECT_TRUE(a->GetCurrentStateInfo().IsName("Rest"));
}

TEST_F(AnimatorTest, PlayAtANormalisedTimePosesAtOnceAndTracksInterpolate) {
  Animator* a = Make(kDoor);
  a->Play("Opening", 0, 0.5F);
  EXPECT_TRUE(a->GetCurrentStateInfo().IsName("Opening"));
  EXPECT_FLOAT_EQ(a->GetCurrentStateInfo().normalizedTime, 0.5F);
  EXPECT_NEAR(lid->transform().localPosition().y, 1.0F, 1e-5F);
  world.TickFrames(15);  // 0.75
  EXPECT_NEAR(lid->transform().localPosition().y, 1.5F, 1e-3F);
  // 45 frames from 0.5 reach 1.25 s, past the exit at 1. "Open" has no tracks, so the lid keeps
  // its last pose; the 0.05 tolerance admits one sampled a frame before the end, 2 * 59/60 =
  // 1.967.
  world.TickFrames(30);
  EXPECT_TRUE(a->GetCurrentStateInfo().IsName("Open"));
  EXPECT_NEAR(lid->transform().localPosition().y, 2.0F, 0.05F);
  a->Play("Missing");
  EXPECT_TRUE(a->GetCurrentStateInfo().IsName("Open")) << "an unknown state changes nothing";
}

TEST_F(AnimatorTest, FieldTracksWriteThroughTheComponentFieldTable) {
  Animator* a = Make(R"({"controller": {"states": [{"name": "Glow", "length": 1, "tracks": [
    {"path": "lid", "component": "Tinted", "field": "color",
     "keys": [{"time": 0, "value": "#000000"}, {"time": 1, "value": [1, 0.5, 0, 0.5]}]},
    {"path": "lid", "component": "Tinted", "field": "intensity", "keys": [{"time": 0, "value": 2}, {"time": 1, "value": 4}]},
    {"path": "lid", "component": "Tinted", "field": "frame", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 7}]},
    {"path": "lid", "component": "Tinted", "field": "material.color",
     "keys": [{"time": 0, "value": [0, 0, 1]}, {"time": 1, "value": [0, 1, 1]}]}]}]}})");
  // The state lasts 1 s, so 0.25 is also the key time. Green is 0.5 * 0.25 = 0.125, intensity is 2
  // + 2 * 0.25 = 2.5, and alpha runs from the opaque "#000000" towards 0.5, giving 1 - 0.5 * 0.25
  // = 0.875.
  a->Play("Glow", 0, 0.25F);
  EXPECT_NEAR(tinted->color.r, 0.25F, 1e-4F);
  EXPECT_NEAR(tinted->color.g, 0.125F, 1e-4F);
  EXPECT_NEAR(tinted->color.a, 0.875F, 1e-4F);
  EXPECT_NEAR(tinted->intensity, 2.5F, 1e-4F);
  EXPECT_EQ(tinted->frame, 0) << "whole numbers step rather than interpolate";
  EXPECT_NEAR(tinted->material.color.g, 0.25F, 1e-4F);
  EXPECT_FLOAT_EQ(tinted->material.color.a, 1.0F) << "a colour key without alpha is opaque";
  a->Play("Glow", 0, 0.5F);
  EXPECT_EQ(tinted->frame, 7);
}

TEST_F(AnimatorTest, ActiveTracksStepAtTheirKeys) {
  Animator* a = Make(R"({"controller": {"states": [{"name": "Blink", "length": 1, "loop": true, "tracks": [
    {"path": "lid", "property": "active", "keys": [{"time": 0, "value": true}, {"time": 0.5, "value": false}]}]}]}})");
  struct Case {
    float normalized;
    bool active;
  };
  // A key takes effect exactly at its own time, hence false at 0.5, and 1.2 wraps to 0.2 in the
  // looping state.
  for (const Case& c : {Case{0.0F, true}, Case{0.49F, true}, Case{0.5F, false}, Case{0.99F, false}, Case{1.2F, true}}) {
    a->Play("Blink", 0, c.normalized);
    EXPECT_EQ(lid->activeSelf(), c.active) << c.normalized;
  }
  a->Play("Blink");
  // 33 frames reach 0.55, past the switch-off key; 30 more reach 1.05, which is 0.05 into the
  // second pass. The animator sits on the root, so deactivating the lid doesn't stop it.
  world.TickFrames(33);
  EXPECT_FALSE(lid->activeSelf());
  world.TickFrames(30);
  EXPECT_TRUE(lid->activeSelf()) << "the loop came round";
}

TEST_F(AnimatorTest, StateEventsReachReceiversOncePerPass) {
  Animator* a = Make(R"({"controller": {"states": [{"name": "Open", "length": 0.5, "loop": true,
    "events": [{"time": 0, "name": "start"}, {"time": 0.25, "name": "half"}]}]}})");
  int raised = 0;
  // Added after the object came to life, yet the final count of 4 includes the first "start": an
  // event at time 0 is raised by the first tick, not on waking.
  a->onAnimationEvent.Add([&](const std::string&) { ++raised; });
  world.TickFrames(20);  // 0.33 s
  EXPECT_EQ(log->names, (std::vector<std::string>{"start", "half"}));
  // Frame 50 lies between the second "half" at 0.75 s and the third pass at 1 s, so each name is
  // due exactly twice.
  world.TickFrames(30);  // 0.83 s: the second pass has started and reached its middle
  EXPECT_EQ(log->names, (std::vector<std::string>{"start", "half", "start", "half"}));
  EXPECT_EQ(raised, 4);
}

TEST_F(AnimatorTest, ReactivationRestartsUnlessStateIsKept) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    World fresh;
    Object* o = fresh.CreateDormant("o", nullptr, nullptr);
    auto* a = o->AddComponent<Animator>();
    FailingContext ctx;
    ASSERT_TRUE(Animator::StaticType().readFields(*a, Json::parse(kDoor), ctx));
    a->keepStateOnDisable = keep;
    fresh.BringToLife(*o);
    // Both the parameter and the state are moved off their defaults, so a restart and a kept state
    // give opposite answers below. No tick follows, so reactivation alone must do the restart.
    a->SetBool("locked", false);
    a->Play("Open");
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(a->GetCurrentStateInfo().IsName("Open"), keep);
    EXPECT_EQ(a->GetBool("locked"), !keep);
  }
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersChangeNothing) {
  Animator* a = Make(kDoor);
  a->SetBool("open", true);  // a trigger, not a bool
  a->SetInteger("missing", 3);
  EXPECT_FALSE(a->GetBool("open"));
  EXPECT_EQ(a->GetInteger("missing"), 0);
  EXPECT_FALSE(a->HasParameter("missing"));
  world.TickFrames(2);
  // Second proof that SetBool left the trigger alone: had it been set, these ticks would have led
  // to "Opening".
  EXPECT_TRUE(a->GetCurrentStateInfo().IsName("Closed"));
}

TEST_F(AnimatorTest, ControllerSetInCodeStartsAtItsDefaultState) {
  Object* o = world.CreateObject("o");
  auto* a = o->AddComponent<Animator>();
  // An animator without states must still answer, with an empty name.
  EXPECT_EQ(a->GetCurrentStateInfo().name, "");
  AnimatorController c;
  c.states.resize(2);
  c.states[0].name = "One";
  c.states[1].name = "Two";
  // Names the second state, so entering the first by default would fail; the check follows without
  // a tick because SetController enters the state at once.
  c.defaultState = "Two";
  a->SetController(c);
  EXPECT_TRUE(a->GetCurrentStateInfo().IsName("Two"));
}

}  // namespace
}  // namespace engine
