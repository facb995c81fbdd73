// PlayerPrefs costs on a real file: a committed write of a 4 KB string (the size of a saved
// profile document), a committed integer write, and a string read.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/storage/player_prefs.h"
#include "engine/testing/temp_dir.h"

namespace {

// A database in a fresh temporary directory for one benchmark run.
struct TempPrefs {
  engine::testing::TempDir dir{"defuse_bench_prefs"};
  // After the folder: the database closes before the folder goes.
  std::unique_ptr<engine::PlayerPrefs> prefs = engine::PlayerPrefs::Open(dir.string()).prefs;
};

void BM_SetString4K(benchmark::State& state) {
  TempPrefs temp;
  if (!temp.prefs) {
    state.SkipWithError("cannot open preferences");
    return;
  }
  std::string value(4096, 'u');
  int64_t n = 0;
  for (auto _ : state) {
    value[n % 4096] = static_cast<char>('a' + n % 26);  // a different document each time
    ++n;
    benchmark::DoNotOptimize(temp.prefs->SetString("User", value));
  }
}
BENCHMARK(BM_SetString4K)->Unit(benchmark::kMicrosecond);

void BM_SetInt(benchmark::State& state) {
  TempPrefs temp;
  if (!temp.prefs) {
    state.SkipWithError("cannot open preferences");
    return;
  }
  int64_t n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(temp.prefs->SetInt("reviveCounter", ++n));
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond);

void BM_GetString4K(benchmark::State& state) {
  TempPrefs temp;
  if (!temp.prefs) {
    state.SkipWithError("cannot open preferences");
    return;
  }
  for (int i = 0; i < 100; ++i) temp.prefs->SetInt("key" + std::to_string(i), i);
  temp.prefs->SetString("User", std::string(4096, 'u'));
  for (auto _ : state) benchmark::DoNotOptimize(temp.prefs->GetString("User"));
}
BENCHMARK(BM_GetString4K)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
