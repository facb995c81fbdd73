// A deliberate data race: scripts/test runs this program in the ThreadSanitizer tree and
// expects it to be reported, so that a stage which silently stopped instrumenting (a lost
// flag, a runtime that no longer loads) cannot pass for a clean one.
#include <cstdio>
#include <thread>

namespace {
int g_counter = 0;  // written by two threads without a lock, on purpose

void Bump() {
  for (int i = 0; i < 100000; ++i) ++g_counter;
}
}  // namespace

int main() {
  std::thread a(Bump);
  std::thread b(Bump);
  a.join();
  b.join();
  std::printf("%d\n", g_counter);
  return 0;
}
