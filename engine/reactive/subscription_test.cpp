/*
 * Checks that a subscription's callback runs once however disposal is triggered, and that a bag
 * passes disposal on to what it holds. Callbacks record their runs in locals captured by
 * reference, so those locals are declared before the handles and outlive them.
 */
#include "engine/reactive/subscription.h"

#include <gtest/gtest.h>

#include "engine/reactive/composite_subscription.h"

namespace engine {
namespace {

TEST(SubscriptionTest, DisposesOnceWhetherDisposedExplicitlyOrByDestructor) {
  int disposed = 0;
  {
    Subscription s([&] { ++disposed; });
    EXPECT_TRUE(s.IsActive());
    s.Dispose();
    s.Dispose();
    EXPECT_FALSE(s.IsActive());
  }
  EXPECT_EQ(disposed, 1);
  {
    Subscription s([&] { ++disposed; });
  }
  EXPECT_EQ(disposed, 2) << "the destructor disposes";
}

TEST(SubscriptionTest, MovingTransfersOwnershipAndAssignmentDisposesThePrevious) {
  int first = 0;
  int second = 0;
  Subscription a([&] { ++first; });
  Subscription b(std::move(a));
  a.Dispose();  // NOLINT(bugprone-use-after-move): a moved-from handle is empty
  EXPECT_EQ(first, 0);
  b = Subscription([&] { ++second; });
  EXPECT_EQ(first, 1) << "assignment disposes what the handle held";
  EXPECT_EQ(second, 0);
  b.Dispose();
  EXPECT_EQ(second, 1);
}

TEST(SubscriptionTest, DisposalThatReachesItsOwnHandleIsHarmless) {
  int disposed = 0;
  Subscription s;
  // The callback captures the handle that will own it, so disposing `s` calls `s.Dispose()` again
  // from inside. The count stays at 1 only if the handle already counts as empty while its
  // callback runs.
  s = Subscription([&] {
    ++disposed;
    s.Dispose();
  });
  s.Dispose();
  EXPECT_EQ(disposed, 1);
}

TEST(CompositeSubscriptionTest, DisposeAllInOrderAndDisposeLateAdditionsAtOnce) {
  std::vector<int> order;
  CompositeSubscription bag;
  for (int i = 0; i < 3; ++i) bag.Add(Subscription([&order, i] { order.push_back(i); }));
  EXPECT_EQ(bag.Count(), 3U);
  bag.Dispose();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(bag.IsDisposed());
  // The bag is already disposed, so the newcomer is disposed during Add: 9 is recorded at once and
  // the count stays 0.
  bag.Add(Subscription([&order] { order.push_back(9); }));
  EXPECT_EQ(order.back(), 9);
  EXPECT_EQ(bag.Count(), 0U);
}

TEST(CompositeSubscriptionTest, ClearKeepsTheBagUsableAndTheDestructorDisposesTheRest) {
  int disposed = 0;
  {
    CompositeSubscription bag;
    bag.Add(Subscription([&] { ++disposed; }));
    bag.Clear();
    EXPECT_EQ(disposed, 1);
    EXPECT_FALSE(bag.IsDisposed());
    bag.Add(Subscription([&] { ++disposed; }));
    EXPECT_EQ(disposed, 1) << "a cleared bag keeps new subscriptions";
  }
  EXPECT_EQ(disposed, 2);
}

TEST(SubscriptionTest, LiveCountFollowsActiveSubscriptionsAcrossLibraries) {
  // The counter covers the whole process, so the test checks differences from a baseline, not
  // absolute values.
  const std::size_t before = Subscription::LiveCount();
  {
    Subscription a([] {});
    Subscription b([] {});
    // Three handles now exist but `b` is empty, so two are active; after `a.Dispose()` only
    // `moved` is left for the end of the scope.
    Subscription moved = std::move(b);
    EXPECT_EQ(Subscription::LiveCount(), before + 2) << "a move hands one over, it adds none";
    a.Dispose();
    EXPECT_EQ(Subscription::LiveCount(), before + 1);
  }
  EXPECT_EQ(Subscription::LiveCount(), before);
}

}  // namespace
}  // namespace engine
