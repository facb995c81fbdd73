/*
 * Exercises declaring, subscribing, firing and unsubscribing on a signal bus, including reentrant
 * use and a handle that outlives the bus. Most tests share a fixture that redirects the log, so
 * misuse of the bus shows up as collected error text. Signals have to be declared first, and one
 * test leaves that out on purpose.
 */
#include "engine/reactive/signal_bus.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace engine {
namespace {

struct EquipSignal {
  int item = 0;
};
struct OpenSignal {};

// Gives a test its own bus and gathers error-level log lines in errors; lines of other levels are
// dropped.
class SignalBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetSink([this](log::Level level, std::string_view text) {
      if (level == log::Level::Error) errors.emplace_back(text);
    });
  }
  // The sink captures this fixture, so it has to be replaced before the fixture is destroyed.
  void TearDown() override { log::SetSink({}); }
  SignalBus bus;
  std::vector<std::string> errors;
};

TEST_F(SignalBusTest, DeclaredSignalReachesSubscribersUntilDisposed) {
  bus.Declare<EquipSignal>();
  // Declaring again keeps the existing slot and logs nothing, as the empty error list confirms.
  bus.Declare<EquipSignal>();
  std::vector<int> seen;
  Subscription s = bus.Subscribe<EquipSignal>([&](const EquipSignal& e) { seen.push_back(e.item); });
  bus.Fire(EquipSignal{3});
  s.Dispose();
  bus.Fire(EquipSignal{4});
  EXPECT_EQ(seen, (std::vector<int>{3}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(SignalBusTest, UndeclaredSignalIsAnErrorNamingItAndDoesNothing) {
  int calls = 0;
  Subscription s = bus.Subscribe<OpenSignal>([&](const OpenSignal&) { ++calls; });
  EXPECT_FALSE(s.IsActive());
  bus.Fire(OpenSignal{});
  EXPECT_EQ(calls, 0);
  // One error comes from Subscribe and one from Fire, in that order. The handle returned by the
  // failed Subscribe is empty, so it has nothing to report later.
  ASSERT_EQ(errors.size(), 2U);
  EXPECT_NE(errors[0].find("subscribe to"), std::string::npos);
  EXPECT_NE(errors[1].find("fire"), std::string::npos);
  EXPECT_NE(errors[1].find("OpenSignal"), std::string::npos) << errors[1];
  EXPECT_FALSE(bus.IsDeclared<OpenSignal>());
}

TEST_F(SignalBusTest, OwnerIsSubscribedAtMostOnce) {
  bus.Declare<OpenSignal>();
  int first = 0;
  int second = 0;
  // Only the address serves as the key; the value is irrelevant.
  const int owner = 0;
  bus.Subscribe<OpenSignal>(&owner, [&](const OpenSignal&) { ++first; });
  bus.Subscribe<OpenSignal>(&owner, [&](const OpenSignal&) { ++second; });
  bus.Fire(OpenSignal{});
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  bus.Unsubscribe<OpenSignal>(&owner);
  bus.Fire(OpenSignal{});
  EXPECT_EQ(second, 1);
  EXPECT_EQ(bus.SubscriberCount<OpenSignal>(), 0U);
}

TEST_F(SignalBusTest, HandlersMayFireAndUnsubscribeWhileASignalIsDelivered) {
  bus.Declare<EquipSignal>();
  bus.Declare<OpenSignal>();
  std::vector<std::string> order;
  Subscription opener = bus.Subscribe<OpenSignal>([&](const OpenSignal&) { order.push_back("open"); });
  // Declared separately so that the handler can capture the handle and dispose it from within its
  // own call.
  Subscription equip;
  equip = bus.Subscribe<EquipSignal>([&](const EquipSignal& e) {
    order.push_back("equip" + std::to_string(e.item));
    equip.Dispose();
    bus.Fire(OpenSignal{});
  });
  // The handler removes itself and then fires a second signal before the first delivery has
  // returned. Signal 2 finds no listener, so the order ends at "open".
  bus.Fire(EquipSignal{1});
  bus.Fire(EquipSignal{2});
  EXPECT_EQ(order, (std::vector<std::string>{"equip1", "open"}));
}

// Uses a local bus instead of the fixture's, because the bus has to be destroyed before the handle
// is disposed.
TEST(SignalBusLifetimeTest, SubscriptionMayOutliveTheBus) {
  Subscription s;
  {
    SignalBus bus;
    bus.Declare<OpenSignal>();
    s = bus.Subscribe<OpenSignal>([](const OpenSignal&) {});
  }
  s.Dispose();
}

}  // namespace
}  // namespace engine
