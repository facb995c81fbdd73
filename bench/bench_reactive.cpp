// Costs of the per-frame services: delivering to subscribers, advancing tweens, resolving services.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/reactive/reactive_property.h"
#include "engine/reactive/signal_bus.h"
#include "engine/reactive/subject.h"
#include "engine/tween/tweener.h"

namespace {

void BM_SubjectOnNext(benchmark::State& state) {
  engine::Subject<int> subject;
  // Holds the subscriptions for the whole run, so the handlers stay connected while the loop
  // fires.
  std::vector<engine::Subscription> subs;
  int64_t sum = 0;
  for (int i = 0; i < state.range(0); ++i) subs.push_back(subject.Subscribe([&sum](int v) { sum += v; }));
  for (auto _ : state) subject.OnNext(1);
  benchmark::DoNotOptimize(sum);
  // Counts deliveries rather than calls: with 256 subscribers one OnNext is 256 items, which makes
  // the rates of the three sizes comparable per subscriber.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SubjectOnNext)->Arg(1)->Arg(16)->Arg(256);

void BM_ReactivePropertySet(benchmark::State& state) {
  engine::ReactiveProperty<int> coins;
  int seen = 0;
  engine::Subscription s = coins.Subscribe([&seen](int v) { seen = v; });
  int v = 0;
  // Incrementing first makes each value differ from the one before, so no set can be passed over
  // as unchanged.
  for (auto _ : state) coins.SetValue(++v);
  benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_ReactivePropertySet);

struct Tick {
  int n = 0;
};
void BM_SignalBusFire(benchmark::State& state) {
  engine::SignalBus bus;
  bus.Declare<Tick>();
  int64_t total = 0;
  // The handler adds up a field of the signal, so the payload is really read; the named
  // subscription lasts until the function ends.
  engine::Subscription s = bus.Subscribe<Tick>([&total](const Tick& t) { total += t.n; });
  for (auto _ : state) bus.Fire(Tick{1});
  benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_SignalBusFire);

struct Service {
  int value = 1;
};
void BM_ContainerResolve(benchmark::State& state) {
  engine::Container parent;
  parent.BindSingle<Service>();
  // The service is bound only in the parent, so resolving through the child includes the step up
  // to it. The child keeps to a parent that is declared first and therefore outlives it.
  engine::Container child(&parent);
  int64_t total = 0;
  for (auto _ : state) total += child.Resolve<Service>().value;
  benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_ContainerResolve);

// One frame of the world with N transform tweens running (looping so they never finish).
void BM_TweenerFrame(benchmark::State& state) {
  engine::World world;
  auto& tweener = engine::Tweener::Of(world);
  for (int i = 0; i < state.range(0); ++i) {
    engine::Object* o = world.CreateObject("o");
    // One leg lasts 1 s, or 60 of the frames below, after which Yoyo runs it backwards. The number
    // of live tweens thus stays constant however many iterations are timed.
    tweener.LocalMoveTo(*o, engine::Vec3(1, 2, 3), 1.0F)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutSine);
  }
  for (auto _ : state) world.Frame(1.0F / 60.0F);
  // One item is one tween advanced by one frame, so the results for 100 and 1000 tweens can be
  // compared directly.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenerFrame)->Arg(100)->Arg(1000);

}  // namespace
BENCHMARK_MAIN();
