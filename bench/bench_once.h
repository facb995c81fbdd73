#pragma once
// Every benchmark also runs once, briefly, among the tests (so that none can rot): the test
// sets DEFUSE_BENCH_ONCE, and the benchmarks that fix their own repetitions or minimum time
// in code take the short form through these helpers.

#include <cstdlib>

namespace bench {

/// True when the program runs as the brief test rather than as a measurement.
inline bool Once() { return std::getenv("DEFUSE_BENCH_ONCE") != nullptr; }

/// `measured` when measuring, `once` in the brief test.
template <typename T>
T Pick(T measured, T once) {
  return Once() ? once : measured;
}

}  // namespace bench
