// Frame-loop costs of the engine core: Update dispatch and routine resumption.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"

namespace {

// Both benchmarks fill a world, run one untimed frame so that start-up work is done, then time
// whole frames. One gives 10,000 objects a component with a trivial Update; the other spreads
// 10,000 endless routines over 100 hosts.
struct Spinner : engine::Component {
  DEFUSE_COMPONENT(Spinner)
 public:
  float angle = 0;
  void Update() override { angle += world().time().deltaTime; }
};

void BM_UpdateDispatch10k(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < 10000; ++i) world.CreateObject("o")->AddComponent<Spinner>();
  world.Frame(1.0F / 60.0F);  // runs Start
  for (auto _ : state) world.Frame(1.0F / 60.0F);
  state.SetLabel("one frame, 10,000 enabled components");
}
BENCHMARK(BM_UpdateDispatch10k)->Unit(benchmark::kMillisecond);

struct Host : engine::Component {
  DEFUSE_COMPONENT(Host)
};

// Never returns, so the number of live routines stays constant; counter must outlive every frame
// that resumes it.
engine::Routine EveryFrame(int* counter) {
  while (true) {
    ++*counter;
    co_await engine::NextFrame{};
  }
}

void BM_Resume10kRoutines(benchmark::State& state) {
  engine::World world;
  int counter = 0;
  std::vector<Host*> hosts;
  for (int i = 0; i < 100; ++i) hosts.push_back(world.CreateObject("h")->AddComponent<Host>());
  // i % 100 gives each host 100 routines: host 3 gets 3, 103 and so on up to 9903.
  for (int i = 0; i < 10000; ++i) hosts[static_cast<size_t>(i % 100)]->StartRoutine(EveryFrame(&counter));
  world.Frame(1.0F / 60.0F);
  for (auto _ : state) world.Frame(1.0F / 60.0F);
  state.SetLabel("one frame, 10,000 routines on NextFrame");
}
BENCHMARK(BM_Resume10kRoutines)->Unit(benchmark::kMillisecond);

}  // namespace

DEFUSE_COMPONENT_TYPE(Spinner)
DEFUSE_COMPONENT_TYPE(Host)

BENCHMARK_MAIN();
