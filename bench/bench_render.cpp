// Frame cost of the renderer on a bomb-sized scene: a case with 300 small lit meshes on it,
// four lights and 60 UI texts, at the 1080x1920 reference size. Each frame ends with
// glFinish so the time includes the GPU's work (a software GPU under Xvfb in CI):
//   xvfb-run -a -s "-screen 0 1080x1920x24" build-rel/bench/bench_render
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "bench/bench_once.h"

namespace {

using namespace engine;

void BuildScene(World& world) {
  Object* cam = world.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().SetPosition({0, 0, -9});
  cam->AddComponent<Camera>()->backgroundColor = Color(0.1F, 0.1F, 0.12F, 1);

  Object* sun = world.CreateObject("sun");
  sun->transform().SetEulerAngles({30, 20, 0});
  sun->AddComponent<Light>()->intensity = 0.8F;
  // With the sun above these make the four lights; a range of 8 lets each lamp reach well across
  // the case.
  const Vec3 pointPositions[3] = {{-2, 3, -2}, {2, -2, -2}, {0, 0, -4}};
  for (const Vec3& p : pointPositions) {
    Object* o = world.CreateObject("lamp");
    o->transform().SetPosition(p);
    auto* l = o->AddComponent<Light>();
    l->type = LightType::Point;
    l->range = 8;
    l->color = Color(1, 0.9F, 0.7F, 1);
  }

  // The case: one large rounded box behind everything.
  Object* body = world.CreateObject("case");
  // The case is 1 deep, so its front face is at z = 0.1. Parts centred on z = 0 therefore sit
  // partly sunk in it, on the side facing the camera at z = -9.
  body->transform().SetPosition({0, 0, 0.6F});
  auto* bodyRenderer = body->AddComponent<MeshRenderer>();
  bodyRenderer->mesh.type = PrimitiveType::RoundedBox;
  bodyRenderer->mesh.size = {5.5F, 9.0F, 1.0F};
  bodyRenderer->material.color = Color(0.3F, 0.3F, 0.32F, 1);

  const PrimitiveType shapes[] = {PrimitiveType::Box,        PrimitiveType::Cylinder, PrimitiveType::Sphere,
                                  PrimitiveType::RoundedBox, PrimitiveType::Torus,    PrimitiveType::Capsule};
  // The 299 parts plus the case make 300 meshes. They fill 13 columns by 23 rows: x runs from -2.4
  // to 2.4 and y from -4.0 to 3.92, inside the 5.5 by 9 face. Part 14, for example, is column 1,
  // row 1, at (-2.0, -3.64).
  for (int i = 0; i < 299; ++i) {
    Object* o = world.CreateObject("part");
    const int col = i % 13;
    const int row = i / 13;
    o->transform().SetPosition({-2.4F + static_cast<float>(col) * 0.4F, -4.0F + static_cast<float>(row) * 0.36F, 0});
    o->transform().SetEulerAngles({static_cast<float>(i * 7 % 90), static_cast<float>(i * 13 % 90), 0});
    auto* r = o->AddComponent<MeshRenderer>();
    // Dimensions are set for whichever of the six shapes comes up, so the loop needs no branch per
    // type.
    r->mesh.type = shapes[i % 6];
    r->mesh.size = Vec3(0.25F);
    r->mesh.radius = 0.12F;
    r->mesh.height = 0.25F;
    r->mesh.minorRadius = 0.04F;
    r->mesh.cornerRadius = 0.04F;
    r->mesh.segments = 16;
    // Five reds combined with four blues give 20 different colours, so neighbouring parts do not
    // share one material colour.
    r->material.color =
        Color(0.3F + static_cast<float>(i % 5) * 0.15F, 0.4F, 0.8F - static_cast<float>(i % 4) * 0.15F, 1);
  }
}

UiDrawList Texts() {
  UiDrawList list;
  for (int i = 0; i < 60; ++i) {
    UiDrawItem item;
    // Three columns by 20 rows within 1080 by 1920: the last column ends at x = 720 + 320 = 1040,
    // the last row at y = 1790 + 70 = 1860. Corners go round the rectangle in order.
    const float x = 40.0F + static_cast<float>(i % 3) * 340.0F;
    const float y = 80.0F + static_cast<float>(i / 3) * 90.0F;
    item.corners[0] = {x, y};
    item.corners[1] = {x + 320, y};
    item.corners[2] = {x + 320, y + 70};
    item.corners[3] = {x, y + 70};
    item.text = "Module " + std::to_string(i) + ": 00:" + std::to_string(10 + i);
    item.fontSize = 36;
    item.color = Color(1, 1, 1, 0.9F);
    list.items.push_back(item);
  }
  return list;
}

// Arguments: per-pixel lighting (0/1), render scale in percent.
void BM_RenderBombScene(benchmark::State& state) {
  World world;
  RendererOptions options;
  options.window.width = 1080;
  options.window.height = 1920;
  options.window.vsync = false;
  options.perPixelLighting = state.range(0) != 0;
  options.renderScale = static_cast<float>(state.range(1)) / 100.0F;
  Renderer* renderer = Renderer::Create(world, options);
  if (!renderer) {
    state.SkipWithError("no display or no OpenGL ES 3 context");
    return;
  }
  BuildScene(world);
  auto* queue = world.GetSystem<DrawQueue>();
  const UiDrawList texts = Texts();
  auto frame = [&] {
    // The texts are queued afresh for each frame. The posted function captures by reference, so
    // queue and texts must stay alive until it has run.
    world.Post([&] { queue->canvases.push_back(texts); });
    world.Frame(1.0F / 60.0F);
    glFinish();
  };
  for (int i = 0; i < 10; ++i) frame();  // warm the caches

  // Frame times are kept individually because a percentile cannot be worked out from the library's
  // mean.
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  // The percentile lookup below indexes by rank, so it depends on this sort.
  std::sort(times.begin(), times.end());
  double total = 0;
  for (double t : times) total += t;
  // Frames divided by total time, not a mean of per-frame rates: frames of 10 ms and 30 ms give
  // 2000 / 40 = 50 fps.
  state.counters["fps"] = 1000.0 * static_cast<double>(times.size()) / total;
  // With 300 frames this is index 285; with the brief run's 5 it is index 4, the slowest frame.
  state.counters["p95_ms"] = times[std::min(times.size() - 1, times.size() * 95 / 100)];
  state.counters["draws"] = renderer->drawCalls();
}
// Plain lighting at full scale is the baseline; the other two cases each change one setting. Pick
// runs while the benchmark is being registered, before main, so the environment variable must be
// set before the program starts.
BENCHMARK(BM_RenderBombScene)
    ->ArgNames({"perPixel", "scalePct"})
    ->Args({0, 100})
    ->Args({1, 100})
    ->Args({0, 50})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Pick(300, 5));

}  // namespace

BENCHMARK_MAIN();
