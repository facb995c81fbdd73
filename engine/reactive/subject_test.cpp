/*
 * Pins down how a subject behaves when its list of subscribers changes, above all in the middle of
 * a delivery. Handlers add, dispose or even destroy the subject while OnNext is still looping, and
 * the tests then check who was called. Completion, late subscribers and operator chains are
 * covered as well.
 */
#include "engine/reactive/subject.h"

#include <gtest/gtest.h>

#include <optional>

namespace engine {
namespace {

TEST(SubjectTest, DeliversInSubscriptionOrderUntilDisposed) {
  Subject<int> subject;
  std::vector<std::string> seen;
  Subscription a = subject.Subscribe([&](int v) { seen.push_back("a" + std::to_string(v)); });
  Subscription b = subject.Subscribe([&](int v) { seen.push_back("b" + std::to_string(v)); });
  subject.OnNext(1);
  a.Dispose();
  subject.OnNext(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "b2"}));
  EXPECT_EQ(subject.ObserverCount(), 1U);
}

TEST(SubjectTest, SubscriberAddedDuringDeliveryHearsOnlyLaterValues) {
  Subject<int> subject;
  std::vector<int> late;
  // Empty until the handler first runs, which limits it to adding one subscriber however many
  // values arrive.
  std::optional<Subscription> added;
  Subscription first = subject.Subscribe([&](int) {
    if (!added) added = subject.Subscribe([&](int v) { late.push_back(v); });
  });
  // OnNext fixes the number of observers before its loop, so the one added during value 1 is first
  // called for value 2.
  subject.OnNext(1);
  EXPECT_TRUE(late.empty());
  subject.OnNext(2);
  EXPECT_EQ(late, (std::vector<int>{2}));
}

TEST(SubjectTest, SubscriberMayDisposeItselfOrAnotherDuringDelivery) {
  Subject<int> subject;
  int selfCalls = 0;
  int victimCalls = 0;
  Subscription self;
  Subscription victim;
  self = subject.Subscribe([&](int) {
    ++selfCalls;
    self.Dispose();
    victim.Dispose();
  });
  victim = subject.Subscribe([&](int) { ++victimCalls; });
  // The first handler marks both entries inactive, and the loop checks that mark before calling
  // the victim. The entries are erased only after the loop ends, so its indexes stay valid.
  subject.OnNext(1);
  subject.OnNext(2);
  EXPECT_EQ(selfCalls, 1);
  EXPECT_EQ(victimCalls, 0) << "removed during delivery: not called any more";
  EXPECT_EQ(subject.ObserverCount(), 0U);
}

TEST(SubjectTest, CompletionEndsTheStreamAndReachesLateSubscribers) {
  Subject<Unit> subject;
  int values = 0;
  int completions = 0;
  Subscription s = subject.Subscribe([&](Unit) { ++values; }, [&] { ++completions; });
  subject.OnNext();
  subject.OnCompleted();
  // The repeated completion and the value after it both return early, because the subject is
  // already marked completed.
  subject.OnCompleted();
  subject.OnNext();
  EXPECT_EQ(values, 1);
  EXPECT_EQ(completions, 1);
  // Completion is reported inside Subscribe itself, and the handle comes back empty because no
  // entry was stored.
  Subscription late = subject.Subscribe([&](Unit) { ++values; }, [&] { ++completions; });
  EXPECT_EQ(completions, 2);
  EXPECT_FALSE(late.IsActive());
}

TEST(SubjectTest, SubscriptionMayOutliveTheSubjectAndTheSubjectMayDieInAHandler) {
  Subscription s;
  {
    Subject<int> subject;
    s = subject.Subscribe([](int) {});
  }
  s.Dispose();  // the subject is gone: nothing to do, nothing to crash

  auto owned = std::make_unique<Subject<int>>();
  int calls = 0;
  Subscription a = owned->Subscribe([&](int) { owned.reset(); });
  Subscription b = owned->Subscribe([&](int) { ++calls; });
  // OnNext holds its own reference to the shared state, so the loop goes on to the second handler
  // after the first has destroyed the subject.
  owned->OnNext(1);
  EXPECT_EQ(owned, nullptr);
  EXPECT_EQ(calls, 1) << "the delivery in progress finishes";
}

TEST(SubjectTest, AsObservableComposesWithOperators) {
  Subject<int> subject;
  std::vector<int> seen;
  bool completed = false;
  Subscription s = subject.AsObservable()
                       .Where([](int v) { return v % 2 == 0; })
                       .Select([](int v) { return v * 10; })
                       .Take(2)
                       .Subscribe([&](int v) { seen.push_back(v); }, [&] { completed = true; });
  // Of 1 to 6, the even 2 and 4 become 20 and 40 and use up Take(2); 6 would pass the filter but
  // comes too late.
  for (int i = 1; i <= 6; ++i) subject.OnNext(i);
  EXPECT_EQ(seen, (std::vector<int>{20, 40}));
  EXPECT_TRUE(completed);
  EXPECT_EQ(subject.ObserverCount(), 0U) << "Take let go of the subject after its last value";
}

}  // namespace
}  // namespace engine
