// Instruction panel costs: building a bomb's ten step cards from the card template (and
// tearing the previous ones down), a UI frame of a full row, and a frame while a solved
// card shrinks and the row is laid out again.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/guidance/instructions/instructions_panel.h"
#include "game/modules/base/module_class.h"

namespace {

class BenchModule : public game::ModuleClass {
  DEFUSE_COMPONENT(BenchModule)
 public:
  game::ModuleLooks looks;
  [[nodiscard]] game::ModuleLooks GetLooks() const override { return looks; }
};

struct PanelWorld {
  PanelWorld() {
    world.screen().width = 1080;
    world.screen().height = 1920;
    world.screen().safeArea = {0, 0, 1080, 1920};
    world.AddSystem(std::make_unique<engine::UiSystem>());
    engine::Object* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    // As in the game, the panel gathers the card variants beside the module prefabs.
    container.BindSingle<engine::ContentLibrary>(library);
    world.SetContainer(&container);
    panel = library.Instantiate("ui/instructions/instructions_panel", canvas)->GetComponent<game::InstructionsPanel>();
    const game::ModuleType kinds[] = {game::ModuleType::Wire, game::ModuleType::Switch, game::ModuleType::Clock,
                                      game::ModuleType::HoldButton, game::ModuleType::Button};
    for (int i = 0; i < 10; ++i) {
      auto* m = world.CreateObject("module")->AddComponent<BenchModule>();
      m->moduleType = kinds[i % 5];
      m->looks.colorName = "RED";
      m->looks.color = engine::Color(1, 0, 0, 1);
      m->looks.label = "L" + std::to_string(i);
      m->looks.text = "07:00";
      modules.push_back(m);
    }
  }
  void Build() {
    panel->ClearInstructions();
    panel->ResetInstructionsCounter();
    for (size_t i = 0; i < modules.size(); ++i) panel->AddStepCard(modules[i], static_cast<int>(i));
  }

  ~PanelWorld() { world.SetContainer(nullptr); }

  engine::World world;
  engine::ContentLibrary library{world, DEFUSE_CONTENT_DIR};
  engine::Container container;
  game::InstructionsPanel* panel = nullptr;
  std::vector<game::ModuleClass*> modules;
};

void BM_BuildTenStepCards(benchmark::State& state) {
  PanelWorld w;
  for (auto _ : state) {
    w.Build();
    w.world.TickFrames(1);  // lays the row out; the previous cards are destroyed
  }
}
BENCHMARK(BM_BuildTenStepCards)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTenCards(benchmark::State& state) {
  PanelWorld w;
  w.Build();
  w.world.TickFrames(2);
  for (auto _ : state) w.world.TickFrames(1);
}
BENCHMARK(BM_FrameWithTenCards)->Unit(benchmark::kMicrosecond);

void BM_FrameWhileACardShrinks(benchmark::State& state) {
  PanelWorld w;
  int frame = 0;
  for (auto _ : state) {
    // A fresh row every 30 frames (the shrink's length), timed only while a card shrinks.
    if (frame % 30 == 0) {
      state.PauseTiming();
      w.Build();
      w.world.TickFrames(2);
      w.panel->ShowInstructionCheckMark(0, false);
      state.ResumeTiming();
    }
    w.world.TickFrames(1);
    ++frame;
  }
}
BENCHMARK(BM_FrameWhileACardShrinks)->Unit(benchmark::kMicrosecond);

}  // namespace

DEFUSE_COMPONENT_TYPE(BenchModule)

BENCHMARK_MAIN();
