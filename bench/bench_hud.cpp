// The in-game HUD: a frame of the game screen with a changing clock, the build of a level's
// progress bar, and swapping the bar for another setting's. Headless (no renderer): these
// are the HUD's own costs on the main thread, the draw-list build included.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/content/content_library.h"
#include "engine/core/draw_queue.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/screens/hud/game_screen.h"
#include "game/screens/hud/map_settings_info_config.h"
#include "game/screens/hud/progression_bar_ui_helper.h"

namespace {

// Builds a canvas with the game screen loaded from content and runs two frames before any timing.
// The benchmarks then drive that one screen: changing its clock, setting up its rank bar again, or
// switching its setting. Each timed pass includes a world frame, so work that a change leaves for
// the frame is counted as well as the call itself.
struct HudWorld {
  HudWorld() : content(world, DEFUSE_CONTENT_DIR) {
    world.AddSystem(std::make_unique<engine::UiSystem>());
    canvas = world.CreateObject("Canvas");
    auto* rect = canvas->AddComponent<engine::RectTransform>();
    rect->anchorMin = engine::Vec2(0.0F);
    rect->anchorMax = engine::Vec2(1.0F);
    rect->sizeDelta = engine::Vec2(0.0F);
    canvasComponent = canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    auto looks = std::make_shared<game::MapSettingsInfoConfig>();
    content.LoadAsset(game::MapSettingsInfoConfig::kResourcePath, *looks);
    screen = content.Instantiate("ui/hud/game_screen", canvas)->GetComponent<game::GameScreen>();
    screen->SetMapSettings(looks);
    screen->SetScreen([] {}, false, false);
    world.TickFrames(2);
  }
  // world comes before content, which is constructed from it; members are built in the order they
  // are declared here.
  engine::World world;
  engine::ContentLibrary content;
  engine::Object* canvas = nullptr;
  engine::Canvas* canvasComponent = nullptr;
  game::GameScreen* screen = nullptr;
};

void BM_HudFrameWithCountdown(benchmark::State& state) {
  HudWorld w;
  w.screen->LevelMap()->SetupRankBar(5, 3);
  float left = 90.0F;
  for (auto _ : state) {
    left -= 1.0F / 60.0F;
    // Wraps back to 90 after about 5,400 frames, so a long run never shows a negative time.
    if (left < 0.0F) left = 90.0F;
    w.screen->SetClockTime(left);
    w.world.Frame(1.0F / 60.0F);
    // Called directly, as there is no renderer here to ask for the draw list.
    benchmark::DoNotOptimize(engine::UiSystem::BuildDrawList(*w.canvasComponent));
  }
}
BENCHMARK(BM_HudFrameWithCountdown)->Unit(benchmark::kMicrosecond);

void BM_ProgressBarSetupTenBombs(benchmark::State& state) {
  HudWorld w;
  for (auto _ : state) {
    w.screen->LevelMap()->SetupRankBar(10, 7);
    w.world.Frame(1.0F / 60.0F);
  }
}
BENCHMARK(BM_ProgressBarSetupTenBombs)->Unit(benchmark::kMicrosecond);

void BM_InitializeScreenSwapsTheBar(benchmark::State& state) {
  HudWorld w;
  bool neon = false;
  for (auto _ : state) {
    // Flipped before use, so the first pass asks for neon, the next for yakuza, and no two passes
    // in a row ask for the same setting.
    neon = !neon;
    w.screen->InitializeScreen(neon ? game::LevelSettingsConfig::SettingType::neon
                                    : game::LevelSettingsConfig::SettingType::yakuza);
    w.world.Frame(1.0F / 60.0F);
  }
}
BENCHMARK(BM_InitializeScreenSwapsTheBar)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
