/*
 * Drives routines through a real world in fixed steps of 0.1 s and checks what they did and when.
 * Most routines append to the trace of their Host, so its contents show both the order of steps
 * and how far a routine got. The Forever routines report through a flag instead, because what
 * matters there is that their frame is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace engine {
namespace {

struct Host : Component {
  DEFUSE_COMPONENT(Host)
 public:
  std::vector<std::string> trace;
};

class RoutineTest : public ::testing::Test {
 protected:
  // Declared first because the initialisers of obj and host below use it.
  World world;
  Object* obj = world.CreateObject("host");
  Host* host = obj->AddComponent<Host>();
  void Frames(int n) { world.TickFrames(n, 0.1F); }
};

Routine Steps(Host* h) {
  h->trace.push_back("start");
  co_await NextFrame{};
  h->trace.push_back("frame");
  co_await WaitSeconds{0.25};
  h->trace.push_back("seconds");
}

// The 0.25 s wait begins during the first frame. Two more frames make 0.2 s, which is too early;
// the third makes 0.3 s and resumes it.
TEST_F(RoutineTest, RunsToFirstWaitThenResumesByFrameAndTime) {
  host->StartRoutine(Steps(host));
  EXPECT_EQ(host->trace, (std::vector<std::string>{"start"}));
  Frames(1);
  EXPECT_EQ(host->trace.back(), "frame");
  Frames(2);
  EXPECT_EQ(host->trace.size(), 2U) << "0.2 s of 0.25 s passed";
  Frames(1);
  EXPECT_EQ(host->trace.back(), "seconds");
  EXPECT_EQ(host->RoutineCount(), 0U) << "finished routines are dropped";
}

Routine Child(Host* h) {
  h->trace.push_back("child");
  co_await NextFrame{};
  h->trace.push_back("child done");
}

Routine Parent(Host* h) {
  co_await Child(h);
  h->trace.push_back("parent");
}

// The child runs up to its own wait inside StartRoutine, before any frame. One frame then finishes
// the child and, in the same resumption, the parent.
TEST_F(RoutineTest, AwaitingAChildResumesTheParentWhenItEnds) {
  host->StartRoutine(Parent(host));
  EXPECT_EQ(host->trace, (std::vector<std::string>{"child"}));
  Frames(1);
  EXPECT_EQ(host->trace, (std::vector<std::string>{"child", "child done", "parent"}));
}

struct Guard {
  bool* flag;
  ~Guard() { *flag = true; }
};

// The loop has no exit, so the flag can only be set by destroying the frame, which runs the
// destructor of g.
Routine Forever(bool* destroyed) {
  Guard g{destroyed};
  while (true) co_await NextFrame{};
}

TEST_F(RoutineTest, RoutinesDieOnStopDeactivationAndDestroy) {
  bool a = false;
  bool b = false;
  bool c = false;
  RoutineHandle h = host->StartRoutine(Forever(&a));
  host->StartRoutine(Forever(&b));
  Frames(2);
  EXPECT_TRUE(h.running());
  host->StopRoutine(h);
  EXPECT_TRUE(a);
  EXPECT_FALSE(h.running());
  obj->SetActive(false);
  EXPECT_TRUE(b) << "deactivation stops routines";
  obj->SetActive(true);
  host->StartRoutine(Forever(&c));
  world.Destroy(obj);
  // No frame is ticked after Destroy, so the routine has to end within that call.
  EXPECT_TRUE(c);
}

TEST_F(RoutineTest, DelayedCallsSurviveStopAllRoutinesButNotCancelInvoke) {
  int calls = 0;
  host->Invoke([&] { ++calls; }, 0.3);
  host->StopAllRoutines();
  Frames(3);
  EXPECT_EQ(calls, 1);
  host->InvokeRepeating([&] { ++calls; }, 0.1, 0.1);
  Frames(3);
  // One call from Invoke plus three repeats, at 0.1, 0.2 and 0.3 s.
  EXPECT_EQ(calls, 4);
  host->CancelInvoke();
  Frames(3);
  EXPECT_EQ(calls, 4);
}

Routine WaitBoth(Host* h, World* w, bool* flag) {
  co_await WaitRealtime{0.5};
  h->trace.push_back("real");
  co_await WaitUntil{[flag] { return *flag; }};
  h->trace.push_back("until");
  co_await EndOfFrame{};
  h->trace.push_back("eof " + std::to_string(w->time().frameCount));
}

TEST_F(RoutineTest, RealtimeIgnoresTimeScaleAndPredicatesWaitForTheirCondition) {
  bool flag = false;
  world.SetTimeScale(0.0F);
  host->StartRoutine(WaitBoth(host, &world, &flag));
  Frames(5);
  EXPECT_EQ(host->trace, (std::vector<std::string>{"real"}));
  Frames(3);
  EXPECT_EQ(host->trace.size(), 1U);
  flag = true;
  Frames(1);
  EXPECT_EQ(host->trace.size(), 3U);
  // Frames 5 + 3 + 1 = 9: the predicate wait and the end-of-frame wait both complete in the ninth.
  EXPECT_EQ(host->trace[2], "eof 9") << "end-of-frame resumes within the same frame";
}

Routine StopsItself(Host* h) {
  h->trace.push_back("before");
  co_await NextFrame{};
  h->StopAllRoutines();
  h->trace.push_back("after stop");  // runs until the next wait, then the frame is destroyed
  co_await NextFrame{};
  h->trace.push_back("never");
}

// Three frames are enough to reach "never" if the stop failed: the first passes the stop, the
// second would resume the last wait.
TEST_F(RoutineTest, ARoutineMayStopItself) {
  host->StartRoutine(StopsItself(host));
  Frames(3);
  EXPECT_EQ(host->trace, (std::vector<std::string>{"before", "after stop"}));
}

}  // namespace
DEFUSE_COMPONENT_TYPE(Host)
}  // namespace engine
