/*
 * Exercises the parallel command with scripted children that either complete inside Execute or
 * wait for Finish, so a test can choose when and in which order completions arrive. The fixture
 * builds a fresh command per test, since a composite serves one run only. Children are added and
 * the recorder subscribed before Execute, because a synchronous run is already over when that call
 * returns.
 */
#include "game/app/commands/parallel_command.h"

#include <gtest/gtest.h>

#include "engine/testing/log_capture.h"
#include "game/app/commands/test_commands.h"

namespace game {
namespace {

using engine::testing::LogCapture;
using testing::CompletionRecorder;
using testing::ScriptedCommand;

class ParallelCommandTest : public ::testing::Test {
 protected:
  std::shared_ptr<ParallelCommand> parallel = ParallelCommand::Factory{}.Create();
  CompletionRecorder recorder;
  LogCapture log;

  std::shared_ptr<ScriptedCommand> AddChild(bool result = true, bool synchronous = true) {
    auto child = std::make_shared<ScriptedCommand>(result, synchronous);
    parallel->Add(child);
    return child;
  }
};

TEST_F(ParallelCommandTest, EmptyParallelSucceedsInsideExecute) {
  recorder.Watch(*parallel);
  parallel->Execute();
  EXPECT_EQ(recorder.results, std::vector<bool>{true});
}

TEST_F(ParallelCommandTest, SynchronousChildrenAreEachStartedOnceAndSucceedOnceAfterTheLast) {
  std::vector<std::shared_ptr<ScriptedCommand>> children;
  for (int i = 0; i < 3; ++i) children.push_back(AddChild());
  std::vector<std::string> order;
  for (size_t i = 0; i < children.size(); ++i) {
    // The hook runs before the child completes, so a success reported too early would show up
    // between two starts.
    children[i]->onExecute = [&order, i] { order.push_back("start " + std::to_string(i)); };
  }
  parallel->SubscribeCompleted([&](ICommand&, bool ok) { order.push_back(ok ? "success" : "failure"); });
  parallel->Execute();
  EXPECT_EQ(order, (std::vector<std::string>{"start 0", "start 1", "start 2", "success"}));
  for (const auto& c : children) {
    EXPECT_EQ(c->executions, 1);
    // OnChildCompleted unsubscribes from a child as it finishes, so none keeps a handler pointing
    // at the parallel command.
    EXPECT_EQ(c->CompletedHandlerCount(), 0U);
  }
}

TEST_F(ParallelCommandTest, AllChildrenStartAtOnceAndSuccessWaitsForTheLast) {
  auto first = AddChild(true, false);
  auto second = AddChild(true, false);
  recorder.Watch(*parallel);
  parallel->Execute();
  EXPECT_EQ(first->executions + second->executions, 2);
  // Finishing out of order leaves first in the pending list, so success is still held back.
  second->Finish();
  EXPECT_TRUE(recorder.results.empty());
  first->Finish();
  EXPECT_EQ(recorder.results, std::vector<bool>{true});
}

TEST_F(ParallelCommandTest, AFailedChildFailsAtOnceAndNoSuccessFollows) {
  auto failing = AddChild(false, false);
  auto slow = AddChild(true, false);
  recorder.Watch(*parallel);
  parallel->Execute();
  failing->Finish();
  EXPECT_EQ(recorder.results, std::vector<bool>{false});
  EXPECT_EQ(log.lines, std::vector<std::string>{"Error on execute command ScriptedCommand. Parallel command failed."});
  slow->Finish();
  // Only slow is erased from the list of two; the failed child keeps it at one, so the empty check
  // that reports success is not reached.
  EXPECT_EQ(recorder.results, std::vector<bool>{false}) << "the failed child stays pending";
  EXPECT_EQ(parallel->PendingCount(), 1U);
}

TEST_F(ParallelCommandTest, ChildrenAfterASynchronousFailureAreStillStarted) {
  AddChild(false);
  auto later = AddChild(true);
  recorder.Watch(*parallel);
  parallel->Execute();
  // Execute walks its snapshot to the end without looking at earlier results, so the failure is
  // reported before this child starts.
  EXPECT_EQ(later->executions, 1);
  EXPECT_EQ(recorder.results, std::vector<bool>{false});
}

TEST_F(ParallelCommandTest, DroppingARunningParallelDetachesItFromItsChildren) {
  auto first = AddChild(true, false);
  auto second = AddChild(true, false);
  parallel->Execute();
  parallel.reset();
  EXPECT_EQ(first->CompletedHandlerCount() + second->CompletedHandlerCount(), 0U);
  // Finishing after the drop must find no handler, since the subscribed one captured the destroyed
  // command's raw pointer.
  first->Finish();
}

}  // namespace
}  // namespace game
