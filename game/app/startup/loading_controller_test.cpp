/*
 * Drives LoadingController through small JSON scenes in a simulated world and checks in which
 * frame, or at what world time, start-up steps happen. Probe waiters and loaders append names and
 * world times to static lists; the tests compare these with the progress screen's target and with
 * the completion times that the fixture collects from OnLoadCompleteEvent. Load has to run before
 * the controller or screen() is used. After that, time advances only when a test ticks the world,
 * so the timing does not depend on the speed of the machine.
 */
#include "game/app/startup/loading_controller.h"

#include <gtest/gtest.h>

#include <regex>

#include "engine/audio/audio_listener.h"
#include "engine/camera/camera.h"
#include "engine/ui/text.h"
#include "game/app/startup/delay_waiter.h"
#include "game/app/startup/loader.h"
#include "game/app/startup/startup_test_world.h"

namespace game {

/// A waiter that records when it was asked for its stream and ends after m_seconds.
class ProbeWaiter : public DelayWaiter {
  DEFUSE_COMPONENT(ProbeWaiter)
 public:
  // Static because the waiters are built from scene JSON and the tests hold no pointer to them.
  // Each entry is the object's name and the world time, and the entries outlive the world, so the
  // fixture has to clear them.
  static inline std::vector<std::pair<std::string, double>> created;
  template <typename T>
  static void DescribeFields(T& t) {
    DelayWaiter::DescribeFields(t);
  }
  engine::IObservable<engine::Unit> Create() override {
    // Recorded on the call rather than at the end of the delay, so an entry marks the moment the
    // controller reached this waiter.
    created.emplace_back(object().name, world().time().time);
    return DelayWaiter::Create();
  }
};
DEFUSE_COMPONENT_TYPE(ProbeWaiter)

/// A waiter that never produces its value.
class NeverWaiter : public Waiting {
  DEFUSE_COMPONENT(NeverWaiter)
 public:
  template <typename T>
  static void DescribeFields(T& /*t*/) {}
  // The default-constructed observable delivers no value, so whatever waits on it stays where it
  // is.
  engine::IObservable<engine::Unit> Create() override { return {}; }
};
DEFUSE_COMPONENT_TYPE(NeverWaiter)

/// A loader whose work never ends; it records when it was run.
class ProbeLoading : public Loading {
  DEFUSE_COMPONENT(ProbeLoading)
 public:
  // Holds m_name rather than the object's name; the two can differ, as with the objects W1 and W2,
  // which are both named Workshop.
  static inline std::vector<std::pair<std::string, double>> runs;
  template <typename T>
  static void DescribeFields(T& t) {
    Loading::DescribeFields(t);
  }
  // onRunCompleted is not raised here, so a start-up that completes with this loader cannot have
  // depended on its result.
  void Run() override { runs.emplace_back(m_name, world().time().time); }
};
DEFUSE_COMPONENT_TYPE(ProbeLoading)

namespace {

using testing::StartupWorld;

// One child object with a single component. The component text is pasted between braces as it is,
// so it has to be a list of JSON members without outer braces.
struct Node {
  std::string name;
  std::string component;  // type and fields, e.g. R"("type": "DelayWaiter", "m_seconds": 1)"
};

/// A loading scene without splash: camera with listener, a loading screen, the controller
/// with the given waiters and loaders as children of its object.
std::string LoadingScene(const std::vector<Node>& waiters, const std::vector<Node>& loaders) {
  std::string waiterRefs;
  std::string waiterNodes;
  for (const Node& n : waiters) {
    // The separator goes in front of every entry but the first, so an empty list becomes [] and
    // the JSON stays valid. A node named A gives the reference "#Controller/Waiters/A", which
    // matches the child tree built below.
    waiterRefs += (waiterRefs.empty() ? "" : ", ") + std::string("\"#Controller/Waiters/") + n.name + "\"";
    waiterNodes += (waiterNodes.empty() ? "" : ", ") + std::string(R"({"name": ")") + n.name +
                   R"(", "components": [{)" + n.component + "}]}";
  }
  std::string loaderRefs;
  std::string loaderNodes;
  for (const Node& n : loaders) {
    loaderRefs += (loaderRefs.empty() ? "" : ", ") + std::string("\"#Controller/Loaders/") + n.name + "\"";
    loaderNodes += (loaderNodes.empty() ? "" : ", ") + std::string(R"({"name": ")") + n.name +
                   R"(", "components": [{)" + n.component + "}]}";
  }
  // The screen is authored inactive, so a test can tell when the controller shows it. With the
  // splash turned off, that happens in the first frame.
  return R"({"objects": [
    {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "AudioListener"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [
      {"name": "Screen", "active": false, "components": [{"type": "RectTransform"},
        {"type": "LoadingScreenController", "m_bar": "#Canvas/Screen/Fill", "m_percentText": "#Canvas/Screen/Percent"}],
       "children": [
        {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "Percent", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]},
    {"name": "Controller", "components": [{"type": "LoadingController", "m_useCustomSplashScreen": false,
       "m_camera": "#Camera", "m_loadingScreenController": "#Canvas/Screen",
       "m_waiters": [)" +
         waiterRefs + R"(], "m_loaders": [)" + loaderRefs + R"(]}],
     "children": [{"name": "Waiters", "children": [)" +
         waiterNodes + R"(]}, {"name": "Loaders", "children": [)" + loaderNodes + R"(]}]}]})";
}

// The mode has to be Additive: a Single loader would not run at start-up.
const Node kProbe{"Probe", R"("type": "ProbeLoading", "m_name": "Probe", "m_loadingMode": "Additive")"};

class LoadingControllerTest : public ::testing::Test {
 protected:
  LoadingControllerTest() {
    ProbeWaiter::created.clear();
    ProbeLoading::runs.clear();
  }

  // Returns the live controller after subscribing to its completion. The checks here do not stop
  // the test, so the result can be null and callers that need it assert on it.
  LoadingController* Load(const std::vector<Node>& waiters, const std::vector<Node>& loaders) {
    w.WriteScene("Loading", LoadingScene(waiters, loaders));
    EXPECT_NE(w.world->LoadScene("Loading"), nullptr);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(w.content->errors().empty()) << w.content->errors().front().ToString();
    LoadingController* controller = LoadingController::Instance;
    if (controller) {
      controller->OnLoadCompleteEvent.Add([this] { completedAt.push_back(w.world->time().time); });
    }
    return controller;
  }
  // The argument includes inactive objects, which is needed because the screen is hidden before
  // the first frame and again after completion.
  LoadingScreenController* screen() const { return w.world->FindObjectOfType<LoadingScreenController>(true); }
  /// Ticks until loading completes (at most `limit` seconds).
  void TickUntilComplete(float step = 1.0F / 60.0F, double limit = 10.0) {
    // The limit counts from the current world time. Running out of it is not reported here, so
    // callers check completedAt afterwards.
    const double end = w.world->time().time + limit;
    while (completedAt.empty() && w.world->time().time < end) w.world->TickFrames(1, step);
  }

  StartupWorld w;
  std::vector<double> completedAt;
};

TEST_F(LoadingControllerTest, WithoutWaitersTheTargetGoesStraightTo075AndLoadersRunOneFrameAfterTheScreen) {
  LoadingController* controller = Load({}, {kProbe});
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(controller->IsLoading);
  w.world->TickFrames(1);  // the controller starts: the loading screen appears
  ASSERT_TRUE(screen()->object().activeSelf());
  // 1 is the target that Initialize sets; no step of the start-up has changed it yet.
  EXPECT_FLOAT_EQ(screen()->target(), 1.0F);
  EXPECT_TRUE(ProbeLoading::runs.empty());

  // Each ChangeProgress restarts the shown value from the previous target, so two calls in one
  // frame leave 0.45 shown while the target is already 0.75.
  w.world->TickFrames(1);
  // 0.45 was set and, with no waiter to wait for, 0.75 right after it in the same frame.
  EXPECT_FLOAT_EQ(screen()->shownValue(), LoadingController::kWaitersTarget);
  EXPECT_FLOAT_EQ(screen()->target(), LoadingController::kLoadersTarget);
  ASSERT_EQ(ProbeLoading::runs.size(), 1U);
  // Equal times prove that the loader ran in this very frame.
  EXPECT_DOUBLE_EQ(ProbeLoading::runs[0].second, w.world->time().time);
  // The loading camera does not listen while the loaders start their scenes.
  EXPECT_FALSE(w.world->FindObjectOfType<engine::AudioListener>()->enabled());
}

// The step is the frame length in seconds, so the same time bounds can be checked at different
// frame rates.
struct CompletionCase {
  const char* name;
  Node loader;
  float step;
};

class LoadingCompletionTest : public LoadingControllerTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(LoadingCompletionTest, CompletesBetweenOneAndOnePointOneSecondsAfterTheLoadersStart) {
  // Only the meta loader case loads this scene; the probe cases leave it unused.
  w.WritePlaceholderScene("Game");
  LoadingController* controller = Load({}, {GetParam().loader});
  ASSERT_NE(controller, nullptr);
  // The loaders start in the frame where the screen's target becomes 0.75.
  while (w.world->time().time < 5 && !(screen() && screen()->target() == LoadingController::kLoadersTarget)) {
    // Polls frame by frame, so that the start time below is that of the frame in which the target
    // changed.
    w.world->TickFrames(1, GetParam().step);
  }
  const double start = w.world->time().time;
  TickUntilComplete(GetParam().step);
  ASSERT_EQ(completedAt.size(), 1U);
  // The bounds allow 0.1 s beyond the full second, which is three frames at 30 frames per second
  // and six at 60.
  EXPECT_GE(completedAt[0] - start, 1.0 - 1e-6);
  EXPECT_LE(completedAt[0] - start, 1.1 + 1e-6);

  EXPECT_FALSE(controller->IsLoading);
  EXPECT_FALSE(screen()->object().activeSelf());
  EXPECT_FALSE(w.world->Find("Camera")->activeSelf());
  // The listener is enabled again, but its object is now inactive, so the search has to include
  // inactive objects.
  EXPECT_TRUE(w.world->FindObjectOfType<engine::AudioListener>(true)->enabled());
  w.world->TickFrames(120);
  EXPECT_EQ(completedAt.size(), 1U);  // raised once
}

// The two probe cases show that completion does not wait for a loader to finish, and the third
// runs a real one. The names become part of the test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Loaders, LoadingCompletionTest,
    ::testing::Values(CompletionCase{"NeverFinishing", kProbe, 1.0F / 60.0F},
                      CompletionCase{"NeverFinishingAt30Fps", kProbe, 1.0F / 30.0F},
                      CompletionCase{"MetaLoadingAScene",
                                     {"Meta", R"("type": "LoadingMeta", "m_name": "Meta", "m_loadingMode": "Additive",
                                        "m_scenes": [{"m_name": "Game", "m_mode": "Additive"}])"},
                                     1.0F / 60.0F}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingControllerTest, ThePercentTextStartsAtZeroShowsWholeNumbersAndEndsAtOneHundred) {
  Load({}, {kProbe});
  w.world->TickFrames(1);
  auto* text = w.world->Find("Canvas/Screen/Percent")->GetComponent<engine::Text>();
  EXPECT_EQ(text->text, "0%");
  const std::regex whole("^[0-9]{1,3}%$");
  std::vector<std::string> shown;
  while (completedAt.empty() && w.world->time().time < 5) {
    w.world->TickFrames(1);
    // Sampled only while the screen is visible, so the last sample is the last text a player would
    // see.
    if (screen()->object().activeSelf()) shown.push_back(text->text);
  }
  ASSERT_FALSE(shown.empty());
  int previous = 0;
  for (const std::string& s : shown) {
    ASSERT_TRUE(std::regex_match(s, whole)) << s;
    const int value = std::stoi(s);
    // The first ChangeProgress puts the shown value back to 0, but at 60 frames per second one
    // frame at speed 0.5 covers only about 0.8 %, which still prints as 0%, so no step back is
    // visible.
    EXPECT_GE(value, previous) << "the bar never goes back";
    previous = value;
  }
  EXPECT_EQ(shown.back(), "100%");
  // Hiding the screen does not rewrite the text, so it still reads 100% after completion.
  EXPECT_EQ(text->text, "100%");
}

TEST_F(LoadingControllerTest, WaitersRunOneAfterAnotherBeforeTheLoaders) {
  Load({{"A", R"("type": "ProbeWaiter", "m_seconds": 0.5)"}, {"B", R"("type": "ProbeWaiter", "m_seconds": 0.25)"}},
       {kProbe});
  // The first frame shows the screen and the second asks the first waiter for its stream.
  w.world->TickFrames(2);
  ASSERT_EQ(ProbeWaiter::created.size(), 1U);
  EXPECT_FLOAT_EQ(screen()->target(), LoadingController::kWaitersTarget);
  w.world->Tick(0.4);
  EXPECT_EQ(ProbeWaiter::created.size(), 1U) << "the second waiter waits for the first";
  // About 0.6 s have now passed since A was asked: enough for its 0.5 s, while B is only about 0.1
  // s into its 0.25 s, so no loader may run yet.
  w.world->Tick(0.2);
  ASSERT_EQ(ProbeWaiter::created.size(), 2U);
  EXPECT_EQ(ProbeWaiter::created[1].first, "B");
  EXPECT_GE(ProbeWaiter::created[1].second - ProbeWaiter::created[0].second, 0.5 - 1e-6);
  EXPECT_TRUE(ProbeLoading::runs.empty());
  // Brings B to about 0.4 s, past its 0.25 s, so the loader has started.
  w.world->Tick(0.3);
  ASSERT_EQ(ProbeLoading::runs.size(), 1U);
  EXPECT_GE(ProbeLoading::runs[0].second - ProbeWaiter::created[1].second, 0.25 - 1e-6);
}

TEST_F(LoadingControllerTest, AWaiterThatNeverProducesHoldsStartUpAtIt) {
  LoadingController* controller =
      Load({{"Never", R"("type": "NeverWaiter")"}, {"After", R"("type": "ProbeWaiter", "m_seconds": 0)"}}, {kProbe});
  // Waiting has no time limit: even after 30 s the controller has not gone on to After, which
  // would have been recorded as soon as it was reached.
  w.world->Tick(30.0);
  EXPECT_TRUE(controller->IsLoading);
  EXPECT_TRUE(ProbeWaiter::created.empty());
  EXPECT_TRUE(ProbeLoading::runs.empty());
  EXPECT_FLOAT_EQ(screen()->target(), LoadingController::kWaitersTarget);
  EXPECT_TRUE(completedAt.empty());
}

TEST_F(LoadingControllerTest, ADelayWaiterEndsAfterItsTime) {
  Load({{"Delay", R"("type": "DelayWaiter", "m_seconds": 0.75)"}}, {kProbe});
  w.world->TickFrames(2);
  // The waiter starts in the second frame, so its delay is measured from here. The tolerance of
  // 2.5 frames, about 0.042 s, leaves room for the timer and for the delivery one frame later.
  const double waitStart = w.world->time().time;
  while (ProbeLoading::runs.empty() && w.world->time().time < 5) w.world->TickFrames(1);
  ASSERT_EQ(ProbeLoading::runs.size(), 1U);
  // Delivered on the main thread at the start of the frame after the timer fired.
  EXPECT_NEAR(ProbeLoading::runs[0].second - waitStart, 0.75, 2.5 / 60.0);
}

TEST_F(LoadingControllerTest, ASecondControllerDestroysItselfAtOnce) {
  // Set to values other than the controller's own, so that the checks after Load can see it change
  // them.
  w.world->time().targetFrameRate = 30;
  w.world->time().vSync = true;
  LoadingController* first = Load({}, {kProbe});
  EXPECT_EQ(w.world->time().targetFrameRate, 60);
  EXPECT_FALSE(w.world->time().vSync);
  w.world->TickFrames(3);
  ASSERT_EQ(ProbeLoading::runs.size(), 1U);

  // Entering the loading scene again replaces every scene but the kept controller.
  w.world->LoadSceneAsync("Loading");
  w.world->TickFrames(1);
  EXPECT_TRUE(w.IsLoaded("Loading"));
  // Inactive objects count too, so a duplicate that was merely switched off would fail this.
  EXPECT_EQ(w.world->FindObjectsOfType<LoadingController>(true).size(), 1U);
  EXPECT_EQ(LoadingController::Instance, first);
  EXPECT_EQ(w.container.TryResolve<LoadingController>(), first) << "the container serves the instance, not the copy";
  w.world->TickFrames(120);
  EXPECT_EQ(ProbeLoading::runs.size(), 1U) << "the duplicate started nothing";
  // The kept controller finishes its start-up even though the scene it came from was replaced
  // meanwhile.
  EXPECT_EQ(completedAt.size(), 1U);
}

TEST_F(LoadingControllerTest, LoadModuleRunsExactlyOneLoaderByNameWhateverItsMode) {
  Load({}, {{"Map", R"("type": "ProbeLoading", "m_name": "Map", "m_loadingMode": "Single")"},
            {"W1", R"("type": "ProbeLoading", "m_name": "Workshop", "m_loadingMode": "Single")"},
            {"W2", R"("type": "ProbeLoading", "m_name": "Workshop", "m_loadingMode": "Single")"}});
  w.world->TickFrames(3);
  EXPECT_TRUE(ProbeLoading::runs.empty()) << "single-mode loaders do not run at start-up";

  struct Case {
    const char* name;
    bool ok;
    size_t errors;
  };
  // No loader matches Nowhere and two match Workshop, so both calls are refused with one logged
  // error and run nothing. Map matches exactly one and runs although its mode is Single.
  for (const Case& c : {Case{"Nowhere", false, 1}, Case{"Workshop", false, 1}, Case{"Map", true, 0}}) {
    // A new capture for each case, so the count of lines starts from zero.
    testing::LogCapture log;
    ProbeLoading::runs.clear();
    EXPECT_EQ(LoadingController::Instance->LoadModule(c.name), c.ok) << c.name;
    EXPECT_EQ(log.lines.size(), c.errors) << c.name;
    EXPECT_EQ(ProbeLoading::runs.size(), c.ok ? 1U : 0U) << c.name;
  }
}

TEST_F(LoadingControllerTest, ChangeLevelSceneUnloadsTheActiveSceneThenLoadsAndActivatesTheNewOne) {
  w.WritePlaceholderScene("Level");
  w.WritePlaceholderScene("Other");
  Load({}, {kProbe});
  TickUntilComplete();
  ASSERT_NE(w.world->LoadScene("Level", engine::LoadSceneMode::Additive), nullptr);
  // ChangeLevelScene unloads the active scene, so Level has to be active, with the loading scene
  // kept beside it.
  w.world->SetActiveScene(w.world->GetScene("Level"));
  LoadingController::Instance->ChangeLevelScene("Other");
  // Checked before any tick: the camera comes on within the call itself, before Level is gone.
  EXPECT_TRUE(w.world->Find("Camera")->activeSelf()) << "the loading camera covers the swap";
  w.world->TickFrames(6);
  EXPECT_FALSE(w.IsLoaded("Level"));
  ASSERT_TRUE(w.IsLoaded("Other"));
  EXPECT_EQ(w.world->activeScene()->name(), "Other");
  EXPECT_FALSE(w.world->Find("Camera")->activeSelf());

  // Goes back the other way through ChangeActiveScene, which is expected to give the same swap.
  LoadingController::Instance->ChangeActiveScene("Level");
  w.world->TickFrames(6);
  EXPECT_FALSE(w.IsLoaded("Other"));
  ASSERT_TRUE(w.IsLoaded("Level"));
  EXPECT_EQ(w.world->activeScene()->name(), "Level");
}

TEST_F(LoadingControllerTest, TheAlternativeLoaderLoadsTheGameSceneAfterHalfASecond) {
  w.WritePlaceholderScene(Loader::kGameScene);
  w.WriteScene("Entry", R"({"objects": [{"name": "Entry", "components": [{"type": "Loader"}]}]})");
  ASSERT_NE(w.world->LoadScene("Entry"), nullptr);
  // Stops just short of the half second; the next tick brings the total to 0.55 s and crosses it.
  w.world->Tick(0.45);
  EXPECT_FALSE(w.IsLoaded(Loader::kGameScene));
  w.world->Tick(0.1);
  EXPECT_TRUE(w.IsLoaded(Loader::kGameScene));
  // The game scene replaces the entry scene instead of joining it.
  EXPECT_FALSE(w.IsLoaded("Entry"));
}

}  // namespace
}  // namespace game
