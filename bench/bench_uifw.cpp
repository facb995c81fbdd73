// Window framework costs: opening and closing a window from its template (factory,
// injection, adoption, fade), re-showing an open panel in place, a coin count-up frame,
// and the short number format of the counters.

#include <benchmark/benchmark.h>

#include "game/app/ui/notification_panel_properties.h"
#include "game/app/ui/string_utils.h"
#include "game/app/ui/ui_test_world.h"

namespace {

using game::testing::UiWorld;

void BM_OpenAndCloseShopWindow(benchmark::State& state) {
  UiWorld w;
  game::UIManager* manager = w.LoadUiScene();
  for (auto _ : state) {
    manager->ShowWindow("ShopWindowId");
    w.world->TickFrames(1);  // the window starts and is adopted
    manager->CloseWindow("ShopWindowId");
    w.world->TickFrames(1);  // and is destroyed at the end of this frame
  }
}
BENCHMARK(BM_OpenAndCloseShopWindow)->Unit(benchmark::kMicrosecond);

void BM_ReshowNotificationPanel(benchmark::State& state) {
  UiWorld w;
  game::UIManager* manager = w.LoadUiScene();
  auto props = std::make_shared<game::NotificationPanelProperties>("Level complete");
  manager->ShowPanel("NotificationPanel", props);
  w.world->TickFrames(1);
  for (auto _ : state) manager->ShowPanel("NotificationPanel", props);
}
BENCHMARK(BM_ReshowNotificationPanel);

void BM_CoinCountFrame(benchmark::State& state) {
  UiWorld w;
  game::UIManager* manager = w.LoadUiScene();
  manager->ShowPanel("CoinsPanel");
  w.world->TickFrames(1);
  auto coins = w.coins();
  double value = coins->Value();
  for (auto _ : state) {
    // A new balance every 40 frames keeps a count running through most frames.
    if (state.iterations() % 40 == 0) coins->SetValue(value += 1234);
    w.world->TickFrames(1);
  }
}
BENCHMARK(BM_CoinCountFrame)->Unit(benchmark::kMicrosecond);

void BM_ToFormatedValue(benchmark::State& state) {
  int64_t v = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(game::StringUtils::ToFormatedValue(v));
    v = (v + 7919) % 5000000;
  }
}
BENCHMARK(BM_ToFormatedValue);

}  // namespace

BENCHMARK_MAIN();
