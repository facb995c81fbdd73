/*
 * Exercises the sequence command with scripted children, both those that complete inside Execute
 * and those that wait for Finish. It covers the order of starts, the stop at the first failure,
 * and the removal of the sequence's handler from a child before the next one begins. The last two
 * tests cover lifetime: a sequence dropped while a child is running, and one dropped by its own
 * completion handler.
 */
#include "game/app/commands/sequence_command.h"

#include <gtest/gtest.h>

#include "engine/testing/log_capture.h"
#include "game/app/commands/test_commands.h"

namespace game {
namespace {

using engine::testing::LogCapture;
using testing::CompletionRecorder;
using testing::ScriptedCommand;

class SequenceCommandTest : public ::testing::Test {
 protected:
  std::shared_ptr<SequenceCommand> sequence = SequenceCommand::Factory{}.Create();
  CompletionRecorder recorder;
  LogCapture log;

  std::shared_ptr<ScriptedCommand> AddChild(bool result = true, bool synchronous = true) {
    auto child = std::make_shared<ScriptedCommand>(result, synchronous);
    sequence->Add(child);
    return child;
  }
};

TEST_F(SequenceCommandTest, EmptySequenceSucceedsInsideExecute) {
  recorder.Watch(*sequence);
  sequence->Execute();
  EXPECT_EQ(recorder.results, std::vector<bool>{true});
}

TEST_F(SequenceCommandTest, StopsAtTheFirstFailureWithOneLogLineAndOneFailure) {
  auto first = AddChild(true);
  auto second = AddChild(false);
  auto third = AddChild(true);
  recorder.Watch(*sequence);
  sequence->Execute();
  EXPECT_EQ(first->executions, 1);
  EXPECT_EQ(second->executions, 1);
  // A failure completes the sequence without calling RunNext, so the third child stays in the
  // queue.
  EXPECT_EQ(third->executions, 0) << "children after a failure never run";
  EXPECT_EQ(recorder.results, std::vector<bool>{false});
  EXPECT_EQ(log.lines, std::vector<std::string>{"Error on execute command ScriptedCommand. Sequence command failed."});
}

TEST_F(SequenceCommandTest, SynchronousChildrenCompleteBeforeExecuteReturnsEachUnsubscribedBeforeTheNext) {
  std::vector<std::shared_ptr<ScriptedCommand>> children;
  for (int i = 0; i < 3; ++i) children.push_back(AddChild());
  std::vector<size_t> handlersLeftOnPrevious;
  // Each child from index 1 on looks back at the one before it, so three children give two
  // entries, and a zero means the previous child was unsubscribed first.
  for (size_t i = 1; i < children.size(); ++i) {
    children[i]->onExecute = [&, i] { handlersLeftOnPrevious.push_back(children[i - 1]->CompletedHandlerCount()); };
  }
  recorder.Watch(*sequence);
  sequence->Execute();
  EXPECT_EQ(recorder.results, std::vector<bool>{true}) << "already complete when Execute returns";
  EXPECT_EQ(handlersLeftOnPrevious, (std::vector<size_t>{0, 0}));
  EXPECT_EQ(children.back()->CompletedHandlerCount(), 0U);
  EXPECT_EQ(sequence->PendingCount(), 0U);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(SequenceCommandTest, AsynchronousChildrenStartOnlyAfterThePreviousOneSucceeded) {
  auto first = AddChild(true, false);
  auto second = AddChild(true, false);
  recorder.Watch(*sequence);
  sequence->Execute();
  EXPECT_EQ(first->executions, 1);
  // The second child is still queued: RunNext starts one child and returns, and only that child's
  // success calls it again.
  EXPECT_EQ(second->executions, 0);
  first->Finish();
  EXPECT_EQ(second->executions, 1);
  EXPECT_TRUE(recorder.results.empty());
  // By now second is the current child and the handler on first is gone, so this completion cannot
  // advance or end the sequence.
  first->Finish();  // a stray second completion of a finished child is not heard
  second->Finish();
  EXPECT_EQ(recorder.results, std::vector<bool>{true});
}

TEST_F(SequenceCommandTest, DroppingARunningSequenceDetachesItFromItsChild) {
  auto child = AddChild(true, false);
  sequence->Execute();
  EXPECT_EQ(child->CompletedHandlerCount(), 1U);
  sequence.reset();
  EXPECT_EQ(child->CompletedHandlerCount(), 0U);
  child->Finish();  // must not reach the dropped sequence
}

TEST_F(SequenceCommandTest, CreatorMayDropTheSequenceFromItsCompletionHandler) {
  AddChild();
  AddChild();
  std::weak_ptr<SequenceCommand> watch = sequence;
  // The fixture's pointer is the last outside owner, so from here only the keepAlive copies inside
  // the running calls hold the sequence.
  sequence->SubscribeCompleted([&](ICommand&, bool) { sequence.reset(); });
  // A raw pointer adds no owner; a shared copy would keep the sequence alive and watch would not
  // expire.
  auto raw = sequence.get();
  raw->Execute();
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace game
