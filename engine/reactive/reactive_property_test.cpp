/*
 * Checks when a reactive property notifies, what copying and assigning carry over, and how it
 * passes through field tables. Handlers record the values they hear, so the tests compare whole
 * sequences and can tell a missed call from a repeated one. The last test reads, writes and
 * instantiates a small component whose fields are properties, using a read context that collects
 * error messages.
 */
#include "engine/reactive/reactive_property.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace engine {
namespace {

TEST(ReactivePropertyTest, SubscribeCallsAtOnceThenOnlyOnChange) {
  ReactiveProperty<int> coins(5);
  std::vector<int> seen;
  Subscription s = coins.Subscribe([&](int v) { seen.push_back(v); });
  // Subscribing has already recorded 5. Setting 5 again is silent, the first 7 notifies, the
  // second is silent and the forced one notifies, which gives 5, 7, 7.
  coins.SetValue(5);
  coins.SetValue(7);
  coins.SetValue(7);
  coins.SetValueAndForceNotify(7);
  EXPECT_EQ(seen, (std::vector<int>{5, 7, 7}));
  const int& read = coins;
  EXPECT_EQ(read, 7);
  s.Dispose();
  coins.SetValue(8);
  EXPECT_EQ(seen.size(), 3U);
}

TEST(ReactivePropertyTest, ChangeMadeByASubscriberReachesEveryoneInOrder) {
  ReactiveProperty<int> level;
  std::vector<std::string> seen;
  Subscription clamp = level.SubscribeToChanges([&](int v) {
    seen.push_back("clamp" + std::to_string(v));
    if (v > 10) level.SetValue(10);
  });
  Subscription view = level.SubscribeToChanges([&](int v) { seen.push_back("view" + std::to_string(v)); });
  // The clamp handler hears 12 and sets 10, which starts an inner round: clamp10, then view10. The
  // outer round then resumes and hands the view the stored value, by now 10, so the view hears 10
  // twice and 12 never.
  level.SetValue(12);
  EXPECT_EQ(level.Value(), 10);
  EXPECT_EQ(seen.back(), "view10") << "the last value any subscriber hears is the final one";
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "view12"), 0) << "no subscriber is left with a stale value";
}

TEST(ReactivePropertyTest, CopyTakesTheValueButNotTheSubscribers) {
  ReactiveProperty<std::string> name("a");
  int calls = 0;
  Subscription s = name.Subscribe([&](const std::string&) { ++calls; });
  ReactiveProperty<std::string> copy = name;
  copy.SetValue("b");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(copy.ObserverCount(), 0U);
  // Assignment goes through SetValue, so it notifies here only because "b" differs from "a".
  name = copy;
  EXPECT_EQ(name.Value(), "b");
  EXPECT_EQ(calls, 2) << "assignment notifies the target's subscribers";
}

TEST(ReactivePropertyTest, AsObservableStartsWithTheCurrentValue) {
  ReactiveProperty<int> p(3);
  std::vector<int> seen;
  // The current value uses up one of the two places in Take, so 3 and 4 arrive, 5 does not, and
  // the property is left with no observer.
  Subscription s = p.AsObservable().Take(2).Subscribe([&](int v) { seen.push_back(v); });
  p.SetValue(4);
  p.SetValue(5);
  EXPECT_EQ(seen, (std::vector<int>{3, 4}));
  EXPECT_EQ(p.ObserverCount(), 0U);
}

// Read context for plain data: it ignores references, supplies no templates and keeps each error
// prefixed with its JSON path, so a test can check which field failed.
class NullReadContext : public ReadContext {
 public:
  void DeferReference(const std::string&, std::function<void(Object*, Component*)>, const std::string&) override {}
  Object* LoadTemplate(const std::string&) override { return nullptr; }
  void Error(const std::string& message) override { errors.push_back(jsonPath + ": " + message); }
  std::vector<std::string> errors;
};

// Component whose field table lists the properties themselves, so reading and writing go through
// the ReactiveProperty serializer.
struct Counter : Component {
  DEFUSE_COMPONENT(Counter)
 public:
  ReactiveProperty<int> count;
  ReactiveProperty<Vec3> offset;
  template <typename T>
  static void DescribeFields(T& t) {
    t("count", &Counter::count)("offset", &Counter::offset);
  }
};
DEFUSE_COMPONENT_TYPE(Counter)

TEST(ReactivePropertyTest, FieldTablesReadWriteAndCopyThePlainValue) {
  Counter c;
  int notified = 0;
  Subscription s = c.count.SubscribeToChanges([&](int) { ++notified; });
  NullReadContext ctx;
  ASSERT_TRUE(ReadFields(Json{{"count", 4}, {"offset", {1, 2, 3}}}, c, ctx));
  EXPECT_EQ(c.count.Value(), 4);
  EXPECT_EQ(c.offset.Value(), Vec3(1, 2, 3));
  // Reading sets count from its default 0 to 4 through SetValue, hence exactly one notification.
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(WriteFields(c), (Json{{"count", 4}, {"offset", {1.0, 2.0, 3.0}}}));

  // The serializer reads into a temporary and returns before SetValue when that fails, so the
  // earlier 4 survives.
  EXPECT_FALSE(ReadFields(Json{{"count", "many"}}, c, ctx));
  EXPECT_EQ(c.count.Value(), 4) << "a bad value leaves the property alone";
  ASSERT_EQ(ctx.errors.size(), 1U);
  EXPECT_NE(ctx.errors[0].find("/count"), std::string::npos);

  World world;
  Object* original = world.CreateObject("counter");
  original->AddComponent<Counter>()->count.SetValue(9);
  Object* copy = world.Instantiate(*original);
  EXPECT_EQ(copy->GetComponent<Counter>()->count.Value(), 9);
  EXPECT_EQ(copy->GetComponent<Counter>()->count.ObserverCount(), 0U);
}

}  // namespace
}  // namespace engine
