/*
 * Drives ModuleClass through a simulated world: queued pointer input and ticked frames go in, and
 * what reaches the module, the fake host, the fake bomb and the log is checked. Most tests place a
 * box with a TestModule in front of the camera, run one frame in Play so that the module starts,
 * and then tap its projected screen position. The order matters, because a press made before that
 * first frame would meet an inactive module. Host fields such as `state`, `instructionsOpen` and
 * `tools` are changed between frames to steer the next Update. Reports, close-up requests and
 * bounds are also tested by calling the module directly, with no tap involved.
 */
#include "game/modules/base/module_class.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/testing/log_capture.h"
#include "game/modules/base/fake_module_host.h"
#include "game/modules/base/i_bomb_close_up.h"
#include "game/modules/base/i_module_completed_listener.h"
#include "game/modules/base/i_module_special_event.h"

namespace game {
namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using testing::FakeModuleHost;
using testing::ScopedModuleHost;

// A module whose parts are its own object unless a test sets others; it records what
// reaches it and optionally completes, fails or insists on a tool when worked.
class TestModule : public ModuleClass {
  DEFUSE_COMPONENT(TestModule)

 public:
  // Names of the hit parts in order of arrival. A tap refused by the tool rule is not recorded
  // here, so an empty list can mean either no hit or the wrong tool; `tips` tells the two apart.
  std::vector<std::string> interactions;
  std::vector<Tool> tips;
  // Counts presses and `endTaps` counts releases, including those that turn out not to be taps.
  // They show whether input was blocked before the module or merely not judged a tap.
  int startTaps = 0;
  int endTaps = 0;
  bool completeOnInteract = false;
  bool failOnInteract = false;
  bool needsTool = false;
  Tool requiredTool = Tool::Hand;

  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
  }

  void Awake() override {
    // The base announces the initial completion state here, so listeners must be in
    // m_eventCompleted before the component wakes. The interaction array set next replaces
    // whatever was listed before; a test with other parts has to call SetInteractionArray after
    // adding the module.
    ModuleClass::Awake();
    SetInteractionArray({&object()});
  }
  void StartTap(Vec3 /*screenPosition*/) override { ++startTaps; }
  void EndTap(Vec3 /*screenPosition*/) override { ++endTaps; }
  void ShowTip(Tool required) override { tips.push_back(required); }
  void Interact(Object& hit) override {
    ModuleClass::Interact(hit);
    // Returning before the name is recorded is what the caller of CheckTool owes on a mismatch:
    // the tip has been shown and nothing else may happen, neither completion nor failure.
    if (needsTool && !CheckTool(requiredTool)) return;
    interactions.push_back(hit.name);
    if (completeOnInteract) CompletedModule();
    if (failOnInteract) FailedModule();
  }
};
DEFUSE_COMPONENT_TYPE(TestModule)

class CrateEvent : public engine::Component, public IModuleSpecialEvent {
  DEFUSE_COMPONENT(CrateEvent)

 public:
  // A count rather than a flag, so that opening the crate twice would fail the test.
  int activations = 0;
  void ActivateSpecialEvent() override { ++activations; }
};
DEFUSE_COMPONENT_TYPE(CrateEvent)

class Lamp : public engine::Component, public IModuleCompletedListener {
  DEFUSE_COMPONENT(Lamp)

 public:
  // Keeps the whole history, since the tests check how often and in which order the state is
  // announced, not just its last value.
  std::vector<bool> states;
  void OnModuleCompletedState(bool isCompleted) override { states.push_back(isCompleted); }
};
DEFUSE_COMPONENT_TYPE(Lamp)

struct FakeBomb : IBombCloseUp {
  // One list for all three requests, so a single comparison checks their order, their arguments
  // and that none arrived twice.
  std::vector<std::string> calls;
  // Starts as the identity rotation (w comes first). The rotation is kept apart from the "turn"
  // text because it needs a comparison with a tolerance.
  engine::Quat lastRotation{1, 0, 0, 0};
  void ApplyPosition(Vec3 p, float t) override { calls.push_back(fmt::format("move {} {} {} {}", p.x, p.y, p.z, t)); }
  void ResetPosition(float t) override { calls.push_back(fmt::format("reset {}", t)); }
  void ApplyRotation(engine::Quat q, float t) override {
    lastRotation = q;
    calls.push_back(fmt::format("turn {}", t));
  }
};

// A world with physics and a main camera at the origin looking along +Z; modules are unit
// boxes five metres in front of it (about 330 pixels across on the default screen).
class ModuleFixture {
 protected:
  // Members are destroyed in reverse order, so the world and its modules go first while the host
  // they point to is still alive. Keep the host and its scope declared above the world.
  FakeModuleHost host;
  ScopedModuleHost hostScope{host};
  engine::World world;
  // The initializer uses `world`, so this member has to stay below it. Without a physics system a
  // tap's ray would find nothing.
  engine::PhysicsWorld* physics = world.AddSystem(std::make_unique<engine::PhysicsWorld>());
  engine::Camera* camera = nullptr;

  ModuleFixture() {
    Object* cam = world.CreateObject("Main Camera");
    // Taps cast their ray from the main camera, which is found by this tag. The object is never
    // moved, so it stays at the origin.
    cam->tag = "MainCamera";
    camera = cam->AddComponent<engine::Camera>();
  }

  Object* Box(const std::string& name, Vec3 position, Object* parent = nullptr) {
    Object* o = world.CreateObject(name, parent);
    // The position is in world space and is set after parenting, so a child's coordinates are
    // given as if it had no parent: a key at z = 5 stays there under a keypad at z = 8.
    o->transform().SetPosition(position);
    o->AddComponent<engine::BoxCollider>();
    return o;
  }
  // The collider is added before the module, so the part already has its box when Awake lists it.
  TestModule* AddModule(const std::string& name, Vec3 position = {0, 0, 5}) {
    return Box(name, position)->AddComponent<TestModule>();
  }
  // Converting to Vec2 drops the depth. The point is the projection of the object's centre, so a
  // ray through it runs towards that centre and stops at whatever solid thing lies nearer.
  Vec2 ScreenPoint(const Object& o) const { return Vec2(camera->WorldToScreenPoint(o.transform().position())); }
  Vec2 ScreenPoint(const ModuleClass& m) const { return ScreenPoint(m.object()); }

  // Press and release are read in two successive frames, and the second frame lasts `holdSeconds`.
  // The measured hold is therefore the length of that frame: 0.21 gives a press 0.21 s long, just
  // over the 0.2 s limit. `releaseOffset` moves only the release.
  void MouseTap(Vec2 at, float holdSeconds = 1.0F / 60.0F, Vec2 releaseOffset = Vec2(0.0F)) {
    world.input().QueueMouseButton(0, true, at);
    world.TickFrames(1);
    world.input().QueueMouseButton(0, false, at + releaseOffset);
    world.TickFrames(1, holdSeconds);
  }
  // The same two-frame gesture with finger 0, which goes through the touch path and so is also
  // held to the distance limit.
  void TouchTap(Vec2 at, float holdSeconds = 1.0F / 60.0F, Vec2 releaseOffset = Vec2(0.0F)) {
    world.input().QueueTouch(0, engine::TouchPhase::Began, at);
    world.TickFrames(1);
    world.input().QueueTouch(0, engine::TouchPhase::Ended, at + releaseOffset);
    world.TickFrames(1, holdSeconds);
  }
};

// The fixture is a plain class apart from gtest's own, so that both the simple tests and the
// parameterised ones can inherit it.
class ModuleClassTest : public ::testing::Test, public ModuleFixture {};

// ---- tap recognition ---------------------------------------------------------------------

struct TapCase {
  const char* name;
  bool touch;
  float holdSeconds;
  // Sideways distance in pixels between press and release. Even the largest, 100, stays within the
  // box's half width of about 165 pixels, so a missing tap comes from the limits and not from a
  // missed ray.
  float movePixels;
  bool isTap;
};

class TapRecognitionTest : public ::testing::TestWithParam<TapCase>, public ModuleFixture {};

TEST_P(TapRecognitionTest, PressBecomesTapOnlyWithinTheLimits) {
  const TapCase& c = GetParam();
  TestModule* module = AddModule("button");
  world.TickFrames(1);  // the module starts in the first frame of Play
  ASSERT_TRUE(module->moduleActive);

  const Vec2 at = ScreenPoint(*module);
  if (c.touch) {
    TouchTap(at, c.holdSeconds, {c.movePixels, 0.0F});
  } else {
    MouseTap(at, c.holdSeconds, {c.movePixels, 0.0F});
  }
  EXPECT_EQ(module->interactions.size(), c.isTap ? 1U : 0U);
  // Press and release reach the module whether or not they made a tap.
  EXPECT_EQ(module->startTaps, 1);
  EXPECT_EQ(module->endTaps, 1);
}

// The pairs sit on the edges of the default limits. Time is inclusive: 0.2 s is a tap and 0.21 s
// is not. Distance is exclusive: a finger that moved 24 pixels taps, one that moved 25 does not.
// The mouse case with 100 pixels shows that distance does not count there.
INSTANTIATE_TEST_SUITE_P(Cases, TapRecognitionTest,
                         ::testing::Values(TapCase{"MouseQuick", false, 1.0F / 60.0F, 0.0F, true},
                                           TapCase{"MouseAtTimeLimit", false, 0.2F, 0.0F, true},
                                           TapCase{"MouseHeldTooLong", false, 0.21F, 0.0F, false},
                                           TapCase{"MouseMovedFarStillTaps", false, 0.1F, 100.0F, true},
                                           TapCase{"TouchQuick", true, 1.0F / 60.0F, 0.0F, true},
                                           TapCase{"TouchAtTimeLimit", true, 0.2F, 0.0F, true},
                                           TapCase{"TouchHeldTooLong", true, 0.21F, 0.0F, false},
                                           TapCase{"TouchMoved24", true, 0.1F, 24.0F, true},
                                           TapCase{"TouchMoved25", true, 0.1F, 25.0F, false}),
                         [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

TEST_F(ModuleClassTest, ATapReachesOnlyTheModuleWhosePartWasHit) {
  // Boxes at x = -1.5 and 1.5 span -2 to -1 and 1 to 2, leaving a clear gap. Both modules are
  // active and see each press, so only the check of the hit object keeps them apart.
  TestModule* left = AddModule("left", {-1.5F, 0, 5});
  TestModule* right = AddModule("right", {1.5F, 0, 5});
  Box("casing", {0, -1.5F, 5});  // solid, but nobody's part
  world.TickFrames(1);

  MouseTap(ScreenPoint(*left));
  EXPECT_EQ(left->interactions, std::vector<std::string>{"left"});
  EXPECT_TRUE(right->interactions.empty());

  MouseTap(ScreenPoint(*world.Find("casing")));
  MouseTap({5.0F, 5.0F});  // empty space
  EXPECT_EQ(left->interactions.size(), 1U);
  EXPECT_TRUE(right->interactions.empty());
}

TEST_F(ModuleClassTest, PartsListedInTheInteractionArrayReachInteractWithThemselves) {
  TestModule* keypad = AddModule("keypad", {0, 0, 8});
  Object* key1 = Box("key1", {-1, 0, 5}, &keypad->object());
  Object* key2 = Box("key2", {1, 0, 5}, &keypad->object());
  // Replaces the list made in Awake, which held the module's own object. The keys cover x from
  // -1.5 to -0.5 and from 0.5 to 1.5, so the later tap at x = 0 passes between them and does hit
  // the keypad's body.
  keypad->SetInteractionArray({key1, key2});
  world.TickFrames(1);

  MouseTap(ScreenPoint(*key2));
  MouseTap(ScreenPoint(keypad->object()));  // the module's own body is no longer a part
  EXPECT_EQ(keypad->interactions, std::vector<std::string>{"key2"});
  EXPECT_TRUE(keypad->IsInteractable(*key1));
  EXPECT_FALSE(keypad->IsInteractable(keypad->object()));
  EXPECT_EQ(keypad->GetInnerPartsCount(), 2);
}

TEST_F(ModuleClassTest, DrawnWireSegmentsDoNotShieldTheModuleBehindThem) {
  TestModule* module = AddModule("plug");
  // At z = 3 the segment stands between the camera and the module at z = 5, so the ray would meet
  // it first if its layer were not left out of kTapRaycastMask.
  Object* segment = Box("segment", {0, 0, 3});
  segment->SetLayer(engine::layers::kDrawnWire);
  world.TickFrames(1);

  MouseTap(ScreenPoint(*module));
  EXPECT_EQ(module->interactions, std::vector<std::string>{"plug"});
}

TEST_F(ModuleClassTest, HoldingModuleStopsAllTapsOfEveryModule) {
  TestModule* holder = AddModule("holder", {-1.5F, 0, 5});
  TestModule* other = AddModule("other", {1.5F, 0, 5});
  world.TickFrames(1);

  // The flag lives in the host, not in the module, which is why it silences the other module as
  // well as the holder.
  holder->HoldModule(true);
  EXPECT_TRUE(host.holding);
  MouseTap(ScreenPoint(*other));
  TouchTap(ScreenPoint(*holder));
  EXPECT_TRUE(other->interactions.empty());
  EXPECT_TRUE(holder->interactions.empty());
  // Zero presses, not just zero taps: input is cut off before StartTap.
  EXPECT_EQ(other->startTaps + holder->startTaps, 0);

  holder->HoldModule(false);
  MouseTap(ScreenPoint(*other));
  EXPECT_EQ(other->interactions.size(), 1U);
}

TEST_F(ModuleClassTest, NoPressUnderTheReopenedInstructionsBecomesATap) {
  TestModule* module = AddModule("button");
  world.TickFrames(1);
  ASSERT_TRUE(module->moduleActive);

  // The panel is reopened during play: the module stays active but takes no press.
  host.instructionsOpen = true;
  MouseTap(ScreenPoint(*module));
  TouchTap(ScreenPoint(*module));
  EXPECT_TRUE(module->interactions.empty());

  // The touch that closes the panel went down while it was open: its release is no tap.
  world.input().QueueTouch(0, engine::TouchPhase::Began, ScreenPoint(*module));
  // This frame has to run while the overlay is still open, so that the press is met there. The
  // next frame then sees a release with the overlay closed but no press that counted.
  world.TickFrames(1);
  host.instructionsOpen = false;
  world.input().QueueTouch(0, engine::TouchPhase::Ended, ScreenPoint(*module));
  world.TickFrames(1);
  EXPECT_TRUE(module->interactions.empty());

  MouseTap(ScreenPoint(*module));
  EXPECT_EQ(module->interactions.size(), 1U) << "the next tap after closing counts";
}

// ---- activity -------------------------------------------------------------------------------

TEST_F(ModuleClassTest, LeavingPlayDeactivatesAndReturningRestarts) {
  TestModule* module = AddModule("button");
  world.TickFrames(1);
  ASSERT_TRUE(module->moduleActive);

  host.state = GameState::ExtraEventTimeOut;
  world.TickFrames(1);
  EXPECT_FALSE(module->moduleActive);
  // The module is still unfinished and its box is still hit; being inactive is the only thing that
  // stops this tap.
  MouseTap(ScreenPoint(*module));
  EXPECT_TRUE(module->interactions.empty());

  host.state = GameState::Play;
  host.instructionsOpen = true;  // the overlay keeps modules from starting
  // The level is back in Play, so the open overlay alone holds the module back. Closing it lets
  // the very next frame start the module.
  world.TickFrames(2);
  EXPECT_FALSE(module->moduleActive);

  host.instructionsOpen = false;
  world.TickFrames(1);
  EXPECT_TRUE(module->moduleActive);
  MouseTap(ScreenPoint(*module));
  EXPECT_EQ(module->interactions.size(), 1U);
}

TEST_F(ModuleClassTest, WithoutAHostModulesStayInactive) {
  // Undoes the shared host that the fixture installed. With neither an injected nor a shared host,
  // IsPlaying is false and no frame can start the module.
  IModuleHost::SetInstance(nullptr);
  TestModule* module = AddModule("button");
  world.TickFrames(3);
  EXPECT_FALSE(module->moduleActive);

  module->SetHost(&host);  // injection works as well as the shared instance
  world.TickFrames(1);
  EXPECT_TRUE(module->moduleActive);
}

// ---- reports ------------------------------------------------------------------------------------

TEST_F(ModuleClassTest, CompletionReachesTheHostOnceAndTheModuleNeverRestarts) {
  TestModule* module = AddModule("wire");
  module->completeOnInteract = true;
  module->ReportTo(host);
  module->ReportTo(host);  // the bomb may wire a module twice; the host hears it once
  world.TickFrames(1);

  // Capturing begins after the first frame and before the tap, so the counts cover this one
  // interaction.
  engine::testing::LogCapture log(engine::log::Level::Info);
  MouseTap(ScreenPoint(*module));
  EXPECT_EQ(host.completedModules, std::vector<std::string>{"wire"});
  EXPECT_EQ(log.Count("Interacted with: wire"), 1);
  EXPECT_EQ(log.Count("Module Completed: wire"), 1);
  EXPECT_TRUE(module->IsCompleted());
  EXPECT_FALSE(module->moduleActive);

  // The level stays in Play, where an unfinished module would restart in the first of these
  // frames. The second tap then confirms that a completed one takes no more input or reports.
  world.TickFrames(5);
  MouseTap(ScreenPoint(*module));
  EXPECT_FALSE(module->moduleActive);
  EXPECT_EQ(module->interactions.size(), 1U);
  EXPECT_EQ(host.completedModules.size(), 1U);
}

TEST_F(ModuleClassTest, AModuleIsSolvedByTapsOnItselfUntilItIsDone) {
  // The parent is there so that the hint's target must be a path, "panel/button", and not just the
  // object's name.
  Object* panel = world.CreateObject("panel");
  TestModule* module = Box("button", {0, 0, 5}, panel)->AddComponent<TestModule>();
  module->completeOnInteract = true;
  world.TickFrames(1);

  const SolveHint hint = module->GetSolveHint();
  ASSERT_EQ(hint.steps.size(), 1U);
  EXPECT_EQ(hint.steps[0].verb, SolveVerb::Tap);
  EXPECT_EQ(hint.steps[0].target, "panel/button") << "the path automation taps by";
  EXPECT_TRUE(hint.steps[0].readout.empty()) << "no sign to wait for but the tap itself";

  MouseTap(ScreenPoint(*module));
  ASSERT_TRUE(module->IsCompleted());
  EXPECT_TRUE(module->GetSolveHint().steps.empty()) << "nothing is left to do";
}

TEST_F(ModuleClassTest, ReportsWithoutListenersAreWarnedAbout) {
  TestModule* module = AddModule("lonely");
  engine::testing::LogCapture log(engine::log::Level::Info);
  // ReportTo was never called, so neither event has a handler. No frame has run either: reports
  // work on a module that is not active.
  module->FailedModule();
  module->CompletedModule();
  EXPECT_EQ(log.Count("Module Failed"), 1);
  EXPECT_EQ(log.Count("[ModuleClass] OnFailed event is null"), 1);
  EXPECT_EQ(log.Count("[ModuleClass] OnCompleted event is null"), 1);
}

TEST_F(ModuleClassTest, AFailedModuleReportsAndRestartsOnTheNextFrame) {
  TestModule* module = AddModule("switch");
  module->failOnInteract = true;
  module->ReportTo(host);
  world.TickFrames(1);

  MouseTap(ScreenPoint(*module));
  EXPECT_EQ(host.failedModules, std::vector<std::string>{"switch"});
  // The release frame of the tap ran Interact and FailedModule, so the module is seen inactive
  // here. Failing does not set `completed`, so the next Update in Play starts it again.
  EXPECT_FALSE(module->moduleActive);
  world.TickFrames(1);
  EXPECT_TRUE(module->moduleActive);
  EXPECT_FALSE(module->IsCompleted());
}

TEST_F(ModuleClassTest, ASpecialEventModuleOpensItsCrateInsteadOfReporting) {
  Object* crate = world.CreateObject("crate");
  auto* event = crate->AddComponent<CrateEvent>();
  TestModule* module = AddModule("key");
  module->specialEventModule = true;
  module->specialEventObject = crate;
  // Subscribes the host on purpose: its empty list then proves that the report was diverted to the
  // crate, not that nobody was listening.
  module->ReportTo(host);

  module->CompletedModule();
  EXPECT_EQ(event->activations, 1);
  EXPECT_TRUE(host.completedModules.empty());
  EXPECT_TRUE(module->IsCompleted());
}

TEST_F(ModuleClassTest, DecorationsHearTheCompletionState) {
  Object* lampObject = world.CreateObject("lamp");
  auto* lamp = lampObject->AddComponent<Lamp>();
  Object* body = Box("button", {0, 0, 5});
  // Content fills the listeners before the module comes to life.
  Object* dormant = world.CreateDormant("dormant", body, world.activeScene());
  // On a dormant object the component does not wake yet, which leaves room to fill
  // m_eventCompleted. With AddModule, Awake would announce the state before the lamp was listed.
  auto* module = static_cast<TestModule*>(dormant->AddComponent(std::make_unique<TestModule>()));
  module->m_eventCompleted.emplace_back(lampObject);
  world.BringToLife(*dormant);
  EXPECT_EQ(lamp->states, std::vector<bool>{false});  // announced when created

  world.TickFrames(1);  // starting announces it again
  module->CompletedModule();
  EXPECT_EQ(lamp->states, (std::vector<bool>{false, false, true}));
}

// ---- close-ups, camera, tools, bounds ---------------------------------------------------------------

TEST_F(ModuleClassTest, CloseUpRequestsReachTheConnectedBombOnce) {
  TestModule* module = AddModule("lock");
  FakeBomb bomb;
  module->ConnectCloseUp(bomb);
  module->ConnectCloseUp(bomb);

  module->ApplyPosition({1, 2, 3}, 0.5F);
  module->ApplyRotation({0, 90, 0}, 0.25F);
  module->ResetPosition(1.0F);
  // Three calls and not six, although the bomb was connected twice.
  EXPECT_EQ(bomb.calls, (std::vector<std::string>{"move 1 2 3 0.5", "turn 0.25", "reset 1"}));
  const engine::Quat expected = engine::QuatFromEulerDegrees({0, 90, 0});
  // A quaternion and its negative describe the same rotation, so the absolute value of the dot
  // product is compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(bomb.lastRotation, expected)), 1.0F, 1e-6F);

  module->DisconnectCloseUp(bomb);
  module->ResetPosition(1.0F);  // nobody listens: nothing happens
  EXPECT_EQ(bomb.calls.size(), 3U);
}

TEST_F(ModuleClassTest, ResetBombCameraViewReturnsToTheDistanceAtStart) {
  TestModule* module = AddModule("clock");
  // Must be set before the first frame, because StartModule records the distance then. The later
  // change to 3 separates the two possible answers: the reset asks for the recorded 7, not the
  // current 3.
  host.cameraView = 7.0F;
  world.TickFrames(1);
  host.cameraView = 3.0F;  // a close-up zoomed in meanwhile

  module->ChangeBombCameraView(2.0F, 0.3F);
  module->ResetBombCameraView(0.3F);
  EXPECT_EQ(host.cameraViewRequests, (std::vector<float>{2.0F, 7.0F}));
  module->HideTip();
  EXPECT_EQ(host.hideToolMessageCalls, 1);
}

// One row of the tool rule: with tools off any tool is accepted, with tools on the current one
// must equal the required one. The hand is no exception, so a screwdriver is refused where the
// hand is required.
struct ToolCase {
  bool useTools;
  Tool current;
  Tool required;
  bool accepted;
};

TEST_F(ModuleClassTest, ToolRule) {
  const ToolCase cases[] = {
      {false, Tool::Hand, Tool::Cutter, true},
      {false, Tool::Screwdriver, Tool::Hand, true},
      {true, Tool::Cutter, Tool::Cutter, true},
      {true, Tool::Hand, Tool::Cutter, false},
      {true, Tool::Cutter, Tool::Screwdriver, false},
      {true, Tool::Screwdriver, Tool::Hand, false},
      {true, Tool::Screwdriver, Tool::Screwdriver, true},
  };
  TestModule* module = AddModule("wire");
  module->needsTool = true;
  world.TickFrames(1);
  for (const ToolCase& c : cases) {
    SCOPED_TRACE(fmt::format("useTools {} current {} required {}", c.useTools, static_cast<int>(c.current),
                             static_cast<int>(c.required)));
    // Checks the bare rule first, then the same row through a real tap, so a failure shows whether
    // the rule or the module's use of it is at fault.
    EXPECT_EQ(IsToolAccepted(c.useTools, c.current, c.required), c.accepted);
    host.tools = c.useTools;
    host.currentTool = c.current;
    module->requiredTool = c.required;
    // One module serves all rows, so the records of the previous row have to be emptied before the
    // next tap.
    module->interactions.clear();
    module->tips.clear();
    MouseTap(ScreenPoint(*module));
    EXPECT_EQ(module->interactions.size(), c.accepted ? 1U : 0U);
    // A refused tool shows the tip for the right one and does nothing else.
    EXPECT_EQ(module->tips, c.accepted ? std::vector<Tool>{} : std::vector<Tool>{c.required});
  }
}

TEST_F(ModuleClassTest, ColliderBoundsJoinEveryPartStartingFromTheFirst) {
  TestModule* module = AddModule("panel", {0, 0, 10});
  Object* a = Box("a", {-2, 0, 5}, &module->object());
  Object* b = Box("b", {2, 1, 5}, &module->object());
  module->SetInteractionArray({a, b});
  world.TickFrames(1);

  const ModuleBounds part = module->GetInnerPartBounds(1);
  EXPECT_EQ(part.center, Vec3(2, 1, 5));
  EXPECT_EQ(part.extents, Vec3(0.5F));
  // Box a covers x -2.5 to -1.5 and y -0.5 to 0.5; box b covers x 1.5 to 2.5 and y 0.5 to 1.5.
  // Their union runs from -2.5 to 2.5 and from -0.5 to 1.5, giving centre (0, 0.5, 5) and half
  // size (2.5, 1, 0.5). Starting from a default box at the origin instead of the first part would
  // stretch z down to 0.
  const ModuleBounds all = module->GetColliderBounds();
  EXPECT_EQ(all.center, Vec3(0, 0.5F, 5));
  EXPECT_EQ(all.extents, Vec3(2.5F, 1.0F, 0.5F));  // the module's own box is not a part
}

}  // namespace
}  // namespace game
