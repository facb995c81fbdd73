/*
 * Drives time- and thread-based streams through a real World and checks what reaches the handlers.
 * Time moves only when a test calls Tick or TickFrames, so the timer tests are deterministic and
 * need no sleeping. The background tests instead wait on a real thread, with a ten-second limit in
 * place of a fixed delay. Subscription handles are kept in locals, and several tests dispose them
 * early or let them outlive the world.
 */
#include "engine/reactive/observable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/world.h"
#include "engine/reactive/main_thread_scheduler.h"

namespace engine {
namespace {

// Frame length in seconds that TickUntil passes for its single-frame ticks.
constexpr float kStep = 1.0F / 60.0F;

TEST(ObservableTest, TimerEmitsOnceAfterItsDelayThenCompletes) {
  World world;
  std::vector<uint64_t> frames;
  int completions = 0;
  Subscription s = Observable::Timer(world, 0.5)
                       .Subscribe(
                           [&](int64_t v) {
                             EXPECT_EQ(v, 0);
                             frames.push_back(world.time().frameCount);
                           },
                           [&] { ++completions; });
  // At 1/60 s a frame, 29 frames reach about 0.483 s, short of the 0.5 s delay, and frame 30
  // reaches it. The 30 frames after that would expose a timer that repeats.
  world.TickFrames(29);
  EXPECT_TRUE(frames.empty());
  world.TickFrames(31);
  EXPECT_EQ(frames, (std::vector<uint64_t>{30}));
  EXPECT_EQ(completions, 1);
}

TEST(ObservableTest, ScaledTimerWaitsOnTheTimeScaleAndUnscaledDoesNot) {
  World world;
  // With a zero scale, scaled time stands still, so one real second passes 0.25 s only for the
  // timer created with the extra true argument.
  world.SetTimeScale(0.0F);
  int scaled = 0;
  int unscaled = 0;
  Subscription a = Observable::Timer(world, 0.25).Subscribe([&](int64_t) { ++scaled; });
  Subscription b = Observable::Timer(world, 0.25, true).Subscribe([&](int64_t) { ++unscaled; });
  world.Tick(1.0);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(unscaled, 1);
}

TEST(ObservableTest, IntervalCountsEveryPeriodUntilDisposed) {
  World world;
  std::vector<int64_t> seen;
  Subscription s = Observable::Interval(world, 1.0).Subscribe([&](int64_t v) { seen.push_back(v); });
  // One tick spanning three periods must deliver three separate values, not a single merged one.
  world.Tick(3.0);
  EXPECT_EQ(seen, (std::vector<int64_t>{0, 1, 2}));
  s.Dispose();
  world.Tick(3.0);
  EXPECT_EQ(seen.size(), 3U) << "a disposed subscription cancels its timer";
}

TEST(ObservableTest, DisposingInsideTheHandlerStopsTheStreamAtOnce) {
  World world;
  int values = 0;
  int completions = 0;
  // Declared before it is assigned because the handler captures the handle by reference. The
  // handler first runs inside Tick, when the assignment is already done.
  Subscription timer;
  timer = Observable::Timer(world, 0.1)
              .Subscribe(
                  [&](int64_t) {
                    ++values;
                    timer.Dispose();
                  },
                  [&] { ++completions; });
  Subscription interval;
  interval = Observable::Interval(world, 0.1).Subscribe([&](int64_t v) {
    // The value 1 is the second one, so the handle is disposed while the same one-second tick
    // still has periods left to deliver.
    if (v == 1) interval.Dispose();
  });
  world.Tick(1.0);
  EXPECT_EQ(values, 1);
  EXPECT_EQ(completions, 0) << "disposed before completion";
  EXPECT_FALSE(interval.IsActive());
}

TEST(ObservableTest, SubscriptionMayBeDisposedAfterTheWorldIsGone) {
  // Lives outside the block so that Dispose runs when the world's timers no longer exist.
  Subscription s;
  {
    World world;
    s = Observable::Interval(world, 1.0).Subscribe([](int64_t) {});
  }
  s.Dispose();
}

TEST(ObservableTest, EveryUpdateEmitsOncePerFrameWithTheFrameCount) {
  World world;
  // A stopped time scale shows that this stream follows frames and not scaled time. Five frames
  // run, and Take(3) lets through the counts 1, 2 and 3.
  world.SetTimeScale(0.0F);
  std::vector<int64_t> seen;
  Subscription s = Observable::EveryUpdate(world).Take(3).Subscribe([&](int64_t f) { seen.push_back(f); });
  world.TickFrames(5);
  EXPECT_EQ(seen, (std::vector<int64_t>{1, 2, 3}));
}

TEST(ObservableTest, OperatorsOverReturnAndTakeOfAnInfiniteSource) {
  std::vector<std::string> seen;
  bool completed = false;
  Subscription a = Observable::Return(21)
                       .Select([](int v) { return std::to_string(v * 2); })
                       .First()
                       .Subscribe([&](const std::string& v) { seen.push_back(v); }, [&] { completed = true; });
  // Return delivers inside Subscribe, so the result is checked without any world or tick: 21 is
  // doubled to 42 and turned into text.
  EXPECT_EQ(seen, (std::vector<std::string>{"42"}));
  EXPECT_TRUE(completed);

  int filtered = 0;
  Subscription b = Observable::Return(3).Where([](int v) { return v > 5; }).Subscribe([&](int) { ++filtered; });
  EXPECT_EQ(filtered, 0);

  World world;
  std::vector<int64_t> ticks;
  // The flag is still true from the first stream and must be cleared before it can prove that Take
  // completes.
  completed = false;
  Subscription c = Observable::Interval(world, 0.5)
                       .Take(2)
                       .Subscribe([&](int64_t v) { ticks.push_back(v); }, [&] { completed = true; });
  // Five seconds would hold ten periods of 0.5 s; Take(2) passes 0 and 1 and then completes an
  // otherwise endless source.
  world.Tick(5.0);
  EXPECT_EQ(ticks, (std::vector<int64_t>{0, 1}));
  EXPECT_TRUE(completed);
  EXPECT_FALSE(IObservable<int>().Subscribe([](int) {}).IsActive()) << "an empty stream does nothing";
}

// Ticks until `done` or a generous real-time limit: waiting for a real background thread
// is the subject of these tests.
template <typename Pred>
void TickUntil(World& world, Pred done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    // The world has to advance on every pass, because a background result is delivered only during
    // a frame.
    world.TickFrames(1, kStep);
    std::this_thread::yield();
  }
}

TEST(ObservableTest, StartRunsInTheBackgroundAndObserveOnMainThreadDeliversInAFrame) {
  World world;
  const auto mainThread = std::this_thread::get_id();
  std::thread::id workerThread;
  std::thread::id deliveredOn;
  int result = 0;
  bool completed = false;
  // The worker writes workerThread, which the test reads only after completion has been delivered.
  // The result and the flag are written by handlers on the test's own thread, so they need no
  // lock.
  Subscription s = Observable::Start([&workerThread] {
                     workerThread = std::this_thread::get_id();
                     return 7;
                   })
                       .ObserveOnMainThread(world)
                       .Subscribe(
                           [&](int v) {
                             result = v;
                             deliveredOn = std::this_thread::get_id();
                           },
                           [&] { completed = true; });
  EXPECT_EQ(result, 0) << "never delivered inside Subscribe";
  TickUntil(world, [&] { return completed; });
  EXPECT_EQ(result, 7);
  EXPECT_TRUE(completed);
  EXPECT_EQ(deliveredOn, mainThread);
  EXPECT_NE(workerThread, mainThread);
}

TEST(ObservableTest, DisposedBeforeDeliveryNothingArrivesEvenIfAlreadyQueued) {
  World world;
  // Atomic because the worker sets it while this thread spins on it.
  std::atomic<bool> finished{false};
  int values = 0;
  Subscription s =
      Observable::Start([&finished] { finished = true; }).ObserveOnMainThread(world).Subscribe([&](Unit) { ++values; });
  while (!finished) std::this_thread::yield();
  // The flag is set inside the job, before the job returns, so this may run just before or just
  // after the result is queued. No frame has run yet, and in both cases the later ticks must
  // deliver nothing.
  s.Dispose();
  world.TickFrames(3);
  EXPECT_EQ(values, 0);
}

TEST(ObservableTest, BackgroundWorkFinishingAfterTheWorldIsGoneIsDropped) {
  // Holds the job in its loop until the world has been destroyed, which fixes the order the test
  // depends on.
  std::atomic<bool> release{false};
  // Weak, so the test can see when the last owner lets go without being an owner itself.
  std::weak_ptr<detail::MainThreadChannel> channel;
  Subscription s;
  {
    World world;
    channel = MainThreadScheduler::Of(world).channel();
    s = Observable::Start([&release] {
          while (!release) std::this_thread::yield();
          return 1;
        })
            .ObserveOnMainThread(world)
            .Subscribe([](int) { ADD_FAILURE() << "delivered without a world"; });
  }
  release = true;
  // The job drops its hold on the channel when it ends, having posted into a closed channel.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!channel.expired() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  // The subscription is still in scope here, so this also shows that holding the handle does not
  // keep the channel alive.
  EXPECT_TRUE(channel.expired());
}

}  // namespace
}  // namespace engine
