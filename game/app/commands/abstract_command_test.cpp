/*
 * Pins down the contract of completion handlers: when they are called, with what and in which
 * order, how long the command lives, and that concurrent changes to the list all take effect.
 * ScriptedCommand stands in for a real command, completing either through Execute or through an
 * explicit Finish.
 */
#include "game/app/commands/abstract_command.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "game/app/commands/test_commands.h"

namespace game {
namespace {

using testing::ScriptedCommand;

TEST(AbstractCommandTest, CompletionWithoutSubscribersDoesNothingAndIsNotReplayedLater) {
  ScriptedCommand command;
  command.Execute();  // no handler: nothing to call, nothing remembered
  int calls = 0;
  command.SubscribeCompleted([&](ICommand&, bool) { ++calls; });
  EXPECT_EQ(calls, 0);
  command.Execute();
  EXPECT_EQ(calls, 1);
}

TEST(AbstractCommandTest, HandlersReceiveTheCommandAndResultAndStopAfterUnsubscribing) {
  ScriptedCommand command(false, false);
  std::vector<std::pair<ICommand*, bool>> seen;
  const auto first = command.SubscribeCompleted([&](ICommand& c, bool ok) { seen.emplace_back(&c, ok); });
  // Records the inverted result, so the two entries differ and their positions show which handler
  // ran first.
  command.SubscribeCompleted([&](ICommand& c, bool ok) { seen.emplace_back(&c, !ok); });
  command.Finish();
  ASSERT_EQ(seen.size(), 2U);
  EXPECT_EQ(seen[0], std::make_pair(static_cast<ICommand*>(&command), false));
  EXPECT_EQ(seen[1], std::make_pair(static_cast<ICommand*>(&command), true)) << "handlers run in subscription order";

  command.UnsubscribeCompleted(first);
  command.UnsubscribeCompleted(first);  // a second removal is harmless
  seen.clear();
  command.Finish();
  ASSERT_EQ(seen.size(), 1U);
  // True is the inverted value of the second handler, which proves that the first was the one
  // removed.
  EXPECT_TRUE(seen[0].second);
}

TEST(AbstractCommandTest, AHandlerMayDropTheLastReferenceToItsCommand) {
  auto command = std::make_shared<ScriptedCommand>();
  std::weak_ptr<ScriptedCommand> watch = command;
  int calls = 0;
  // The handler empties the only owning pointer while the completion is still running, so just the
  // reference held by OnCompleted keeps the command alive for the next handler.
  command->SubscribeCompleted([&](ICommand&, bool) { command.reset(); });
  command->SubscribeCompleted([&](ICommand& c, bool) {
    ++calls;
    EXPECT_EQ(static_cast<ScriptedCommand&>(c).executions, 1) << "still alive for later handlers";
  });
  // Calling through a raw pointer adds no owner, so it cannot hide an early release.
  auto raw = command.get();
  raw->Execute();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(watch.expired()) << "released once the handlers have returned";
}

TEST(AbstractCommandTest, ConcurrentSubscriptionsAreNeverLost) {
  ScriptedCommand command(true, false);
  constexpr int kThreads = 8;
  constexpr int kPerThread = 200;
  std::atomic<int> calls{0};
  // Holds the threads back until all have been started, so that their changes overlap as much as
  // possible.
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      while (!go.load()) std::this_thread::yield();
      for (int i = 0; i < kPerThread; ++i) {
        // Each thread also removes a handler of its own, so removals race with additions.
        const auto temporary = command.SubscribeCompleted([&](ICommand&, bool) { calls += 1000000; });
        command.SubscribeCompleted([&](ICommand&, bool) { ++calls; });
        command.UnsubscribeCompleted(temporary);
      }
    });
  }
  go = true;
  for (auto& t : threads) t.join();
  // 8 threads leave 200 handlers each, so 1600 must remain. A lost addition would lower the count,
  // and a temporary handler left behind would raise it.
  EXPECT_EQ(command.CompletedHandlerCount(), static_cast<size_t>(kThreads * kPerThread));
  command.Finish();
  // The count alone could hide one lost handler offset by one leftover; the sum cannot, as a
  // leftover adds 1000000 rather than 1.
  EXPECT_EQ(calls.load(), kThreads * kPerThread);
}

}  // namespace
}  // namespace game
