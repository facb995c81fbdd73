// Content costs: instantiating a parsed template (the per-bomb cost during play) and, for
// comparison, parsing and building it the first time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/content/content_library.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/testing/temp_dir.h"

namespace {

// Writes a generated bomb template to a temporary folder and times three ways of getting its
// object tree: instantiating it by name through the library, cloning the loaded original through
// the world, and loading it for the first time. The first two load the template once before the
// loop, so reading and parsing stay out of their figures. The two component types give the tree
// plain fields and references to carry.
struct BenchPart : engine::Component {
  DEFUSE_COMPONENT(BenchPart)
 public:
  float weight = 1.0F;
  int index = 0;
  std::string label;
  engine::Vec3 offset{0.0F};
  engine::Ref<engine::Object> anchor;
  // These names are the keys MakeTemplate writes, so renaming one here needs the same change
  // there.
  template <typename T>
  static void DescribeFields(T& t) {
    t("weight", &BenchPart::weight)("index", &BenchPart::index)("label", &BenchPart::label)(
        "offset", &BenchPart::offset)("anchor", &BenchPart::anchor);
  }
};

struct BenchLink : engine::Component {
  DEFUSE_COMPONENT(BenchLink)
 public:
  engine::Color tint = engine::Color::White();
  engine::Ref<BenchPart> part;
  std::vector<engine::Ref<engine::Object>> neighbours;
  template <typename T>
  static void DescribeFields(T& t) {
    t("tint", &BenchLink::tint)("part", &BenchLink::part)("neighbours", &BenchLink::neighbours);
  }
};

/// A root with a lid and 9 groups of 21 objects (200 objects in all), two components on
/// each, and 776 references to the root, an object's group and other objects of the group.
std::string MakeTemplate() {
  engine::Json groups = engine::Json::array();
  for (int g = 0; g < 9; ++g) {
    const std::string group = "group" + std::to_string(g);
    engine::Json children = engine::Json::array();
    for (int i = 0; i < 21; ++i) {
      const std::string self = "#" + group + "/item" + std::to_string(i);
      // The last item wraps round: for i = 20 the next is (20 + 1) % 21 = 0, so the references
      // within a group form a ring and each one has a target.
      const std::string next = "#" + group + "/item" + std::to_string((i + 1) % 21);
      // Each item holds four references: its anchor, its part and two neighbours. That makes 9 *
      // 21 * 4 = 756; the groups add 2 * 9 = 18, the lid 1 and the root 1, which gives 776.
      children.push_back(
          {{"name", "item" + std::to_string(i)},
           {"position", {i, g, 0}},
           {"components",
            {{{"type", "BenchPart"}, {"weight", 0.5}, {"index", i}, {"label", "part"}, {"anchor", "#" + group}},
             {{"type", "BenchLink"}, {"tint", "#ff8800"}, {"part", next}, {"neighbours", {"#", next}}}}}});
    }
    groups.push_back(
        {{"name", group},
         {"components",
          {{{"type", "BenchPart"}, {"anchor", "#"}}, {{"type", "BenchLink"}, {"part", "#" + group + "/item0"}}}},
         {"children", children}});
  }
  groups.push_back(
      {{"name", "lid"}, {"components", {{{"type", "BenchPart"}, {"anchor", "#"}}, {{"type", "BenchLink"}}}}});
  engine::Json root = {{"name", "bomb"},
                       {"components", {{{"type", "BenchPart"}}, {{"type", "BenchLink"}, {"part", "#"}}}},
                       {"children", groups}};
  return root.dump();
}

// A content folder holding the big template, removed after the run.
class ContentDir {
 public:
  ContentDir() {
    std::filesystem::create_directories(path / "bombs");
    // The unnamed stream closes at the end of this statement, so the file is complete before a
    // library reads it.
    std::ofstream(path / "bombs/big.json") << MakeTemplate();
  }
  // temp must stay above path, which is initialised from it; both are ready before the constructor
  // body writes the file.
  engine::testing::TempDir temp{"defuse_bench_content"};
  std::filesystem::path path = temp.path();
};

size_t CountObjects(const engine::Object& o) {
  size_t n = 1;
  for (size_t i = 0; i < o.childCount(); ++i) n += CountObjects(*o.GetChild(i));
  return n;
}

void BM_InstantiateParsedTemplate(benchmark::State& state) {
  ContentDir dir;
  engine::World world;
  engine::ContentLibrary library(world, dir.path);
  engine::Object* original = library.LoadTemplate("bombs/big");
  // The count includes the root: 1 + 1 lid + 9 groups + 9 * 21 items = 200. The null test comes
  // first because CountObjects needs an object.
  if (!original || CountObjects(*original) != 200) {
    state.SkipWithError("the template did not load as 200 objects");
    return;
  }
  for (auto _ : state) {
    engine::Object* copy = library.Instantiate("bombs/big");
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    world.Destroy(copy);
    world.Frame(1.0F / 60.0F);  // drains the start queue, as play would
    state.ResumeTiming();
  }
  state.SetLabel("200 objects, 400 components, 776 references");
}
BENCHMARK(BM_InstantiateParsedTemplate)->Unit(benchmark::kMillisecond);

void BM_WorldInstantiateParsedTemplate(benchmark::State& state) {
  ContentDir dir;
  engine::World world;
  engine::ContentLibrary library(world, dir.path);
  engine::Object* original = library.LoadTemplate("bombs/big");
  if (!original) {
    state.SkipWithError("the template did not load");
    return;
  }
  for (auto _ : state) {
    engine::Object* copy = world.Instantiate(*original);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    world.Destroy(copy);
    world.Frame(1.0F / 60.0F);  // drains the start queue, as play would
    state.ResumeTiming();
  }
  state.SetLabel("the same tree through world.Instantiate");
}
BENCHMARK(BM_WorldInstantiateParsedTemplate)->Unit(benchmark::kMillisecond);

void BM_ParseAndBuildTemplate(benchmark::State& state) {
  ContentDir dir;
  for (auto _ : state) {
    state.PauseTiming();
    // A new world and library for each pass, because a library that had already loaded the
    // template could answer without parsing it.
    auto world = std::make_unique<engine::World>();
    auto library = std::make_unique<engine::ContentLibrary>(*world, dir.path);
    state.ResumeTiming();
    benchmark::DoNotOptimize(library->LoadTemplate("bombs/big"));
    state.PauseTiming();
    // The library was built on a reference to the world, so it goes first.
    library.reset();
    world.reset();
    state.ResumeTiming();
  }
  state.SetLabel("first load: read, parse, build, bind references");
}
BENCHMARK(BM_ParseAndBuildTemplate)->Unit(benchmark::kMillisecond);

}  // namespace

DEFUSE_COMPONENT_TYPE(BenchPart)
DEFUSE_COMPONENT_TYPE(BenchLink)
BENCHMARK_MAIN();
