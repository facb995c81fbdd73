// UI costs per frame: the layout change check, a full relayout, draw-list building and hit
// tests, on a scroll list of rows (image, label, button) such as a level map or an album.

#include <benchmark/benchmark.h>

#include "engine/core/draw_queue.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/vertical_layout_group.h"

namespace {

using namespace engine;

// A canvas with a masked vertical scroll list, fully built by the constructor. Each benchmark
// makes its own before its timed loop, so building the rows is not part of any figure. The two
// pointers lead to components inside `world` and are of no use after it.
struct ListScene {
  World world;
  Canvas* canvas = nullptr;
  RectTransform* content = nullptr;

  explicit ListScene(int rows) {
    world.AddSystem(std::make_unique<DrawQueue>());
    world.AddSystem(std::make_unique<UiSystem>());
    EventSystem::Of(world);
    Object* root = world.CreateObject("Canvas");
    canvas = root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    Object* view = world.CreateObject("scroll", root);
    auto* viewRect = view->AddComponent<RectTransform>();
    viewRect->anchorMin = {0, 0};
    viewRect->anchorMax = {1, 1};
    // With the anchors at the parent's corners this is a difference from the parent's size: 100
    // narrower and 300 shorter.
    viewRect->sizeDelta = {-100, -300};
    view->AddComponent<Image>();
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    Object* c = world.CreateObject("content", view);
    content = c->AddComponent<RectTransform>();
    // Anchored and pivoted at the top edge, so the content grows downwards as the fitter raises
    // its height.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5F, 1};
    content->sizeDelta = {0, 0};
    auto* layout = c->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 10;
    layout->childForceExpandHeight = false;
    c->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    scroll->content = content;
    scroll->horizontal = false;
    for (int i = 0; i < rows; ++i) {
      Object* row = world.CreateObject("row" + std::to_string(i), c);
      row->AddComponent<RectTransform>();
      row->AddComponent<Image>()->cornerRadius = 12;
      // With the spacing of 10, 20 rows ask for 20 * 160 + 19 * 10 = 3390 units of height, and 200
      // rows for 33990.
      row->AddComponent<LayoutElement>()->preferredHeight = 160;
      row->AddComponent<Button>();
      Object* label = world.CreateObject("label", row);
      auto* lr = label->AddComponent<RectTransform>();
      lr->anchorMin = {0, 0};
      lr->anchorMax = {1, 1};
      lr->sizeDelta = {-40, 0};
      label->AddComponent<Text>()->text = "Level " + std::to_string(i + 1);
    }
    // Runs the first frames of the new objects here, so that their one-time work is not charged to
    // the measured loop.
    world.TickFrames(2);
  }
};

// Nothing changes between the frames, so this is the steady cost of a list at rest.
void BM_UiFrameIdle(benchmark::State& state) {
  ListScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) scene.world.Frame(1.0F / 60.0F);
  state.SetLabel("whole frame: change check, pointer, draw lists");
}
BENCHMARK(BM_UiFrameIdle)->Arg(20)->Arg(200);

// Calls the check on a list that stays the same, which gives the price of finding no change.
void BM_LayoutChangeCheck(benchmark::State& state) {
  ListScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) LayoutRebuilder::RebuildChangedLayouts(scene.world);
}
BENCHMARK(BM_LayoutChangeCheck)->Arg(20)->Arg(200);

// The forced rebuild starts at the content's rectangle in every iteration, although nothing has
// changed.
void BM_FullRelayout(benchmark::State& state) {
  ListScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) LayoutRebuilder::ForceRebuildLayoutImmediate(*scene.content);
}
BENCHMARK(BM_FullRelayout)->Arg(20)->Arg(200);

void BM_BuildDrawList(benchmark::State& state) {
  ListScene scene(static_cast<int>(state.range(0)));
  // Declared outside the loop so that the size of the last list can be reported beside the time.
  size_t items = 0;
  for (auto _ : state) {
    UiDrawList list = UiSystem::BuildDrawList(*scene.canvas);
    items = list.items.size();
    benchmark::DoNotOptimize(list);
  }
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_BuildDrawList)->Arg(20)->Arg(200);

// The point stays fixed, so the row count is the only thing that differs between the two runs.
void BM_RaycastAll(benchmark::State& state) {
  ListScene scene(static_cast<int>(state.range(0)));
  EventSystem& events = EventSystem::Of(scene.world);
  for (auto _ : state) benchmark::DoNotOptimize(events.RaycastAll({540, 1200}));
}
BENCHMARK(BM_RaycastAll)->Arg(20)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
